// Which of SDL's renderers draws the game's window. SDL prefers an accelerated renderer, but
// where that renderer's OpenGL is itself a rasteriser in software, SDL's own software renderer
// draws a lit field much faster, and the game never drops frames to keep up: it would slow down.
#pragma once

struct RendererFacts {
  const char* asked;      // the renderer the player named (ORVANTA_RENDERER or SDL's own hint);
                          // null or empty: none
  const char* picked;     // the name of the renderer SDL made: "opengl", "opengles2", "software"...
  const char* drawsWith;  // what its graphics driver says draws (OpenGL's renderer string); null
                          // or empty when it does not say
};

// Whether a graphics driver's name is that of a rasteriser in software (llvmpipe, softpipe,
// SwiftShader, ...).
bool IsSoftwareRasteriser(const char* drawsWith);
// True when the game should draw with SDL's software renderer instead of the one SDL picked: the
// picked one rasterises in software anyway, and the player named no renderer.
bool UseSoftwareRenderer(const RendererFacts& facts);
