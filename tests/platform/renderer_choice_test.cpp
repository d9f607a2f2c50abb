/*
 * Feeds UseSoftwareRenderer a table of renderer facts and checks that software is chosen when a
 * graphics API is really drawn by a software rasteriser and no renderer was asked for.
 */
#include "platform/renderer_choice.h"

#include <gtest/gtest.h>

namespace {

// The Radeon row mentions LLVM just as the llvmpipe rows do, so a match on LLVM alone would fail
// here. An already picked software renderer gives false too, and an empty request counts like a
// null one.
TEST(RendererChoiceTest, SoftwareOnlyWhenThePickedRendererRasterisesInSoftwareAndNoneWasNamed) {
  const struct {
    RendererFacts facts;
    bool software;
  } cases[] = {
      {{nullptr, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}, true},
      {{"", "opengles2", "softpipe"}, true},
      {{nullptr, "opengl", "Mesa DRI Intel(R) 965GM x86/MMX/SSE2 (Software Rasterizer)"}, true},
      {{nullptr, "opengles2", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)))"}, true},
      {{nullptr, "opengl", "GDI Generic"}, true},
      {{nullptr, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, false},
      {{nullptr, "opengl", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"}, false},
      {{nullptr, "direct3d11", nullptr}, false},
      {{nullptr, "software", "llvmpipe (LLVM 15.0.6, 256 bits)"}, false},
      {{nullptr, "opengl", ""}, false},
      // The player named a renderer (ORVANTA_RENDERER or SDL's own hint): it stays.
      {{"opengl", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UseSoftwareRenderer(c.facts), c.software)
        << c.facts.picked << " on " << (c.facts.drawsWith ? c.facts.drawsWith : "(unsaid)")
        << ", asked for " << (c.facts.asked ? c.facts.asked : "(none)");
  }
}

}  // namespace
