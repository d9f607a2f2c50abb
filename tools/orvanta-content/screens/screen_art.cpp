/*
 * Builds the screen pictures from text sources: palettes, captions and styles are loaded into one
 * shared context, and the builders then run in turn, taking what they need from it and writing
 * their results through it. Errors are recorded, not thrown. The context keeps the first message,
 * a failed lookup still returns a placeholder, and the save methods refuse to write once a message
 * is set, so a bad lookup ends the build at the next save.
 */
#include "screens/screen_art.h"

#include <filesystem>
#include <fstream>

#include "screens/art.h"

namespace screenart {

bool ArtContext::Load(const std::string& name, SourceFile* out) {
  std::string err;
  if (!LoadSource(contentDir + "/screens/" + name, out, &err)) return Fail(err);
  return true;
}

const Palette& ArtContext::Pal(const std::string& name) {
  static const Palette empty;
  auto it = palettes.find(name);
  if (it != palettes.end()) return it->second;
  Fail("no palette named '" + name + "'");
  return empty;
}

std::string ArtContext::Text(const std::string& section, const std::string& key) {
  const Section* s = captions.Find(section);
  if (!s || !s->Has(key)) {
    Fail("captions.txt has no [" + section + "] " + key);
    return "?";
  }
  return s->Get(key);
}

TextStyle ArtContext::Style(const std::string& name) {
  TextStyle style;
  const Section* s = styles.Find("style " + name);
  if (!s) {
    Fail("styles.txt has no [style " + name + "]");
    return style;
  }
  style.sizePx = s->GetInt("size", style.sizePx);
  style.scale = s->GetInt("scale", style.scale);
  // Without an "edge" entry the width is 1, whereas size and scale fall back to the defaults of
  // TextStyle.
  style.outlineWidth = s->GetInt("edge", 1);
  style.bold = s->GetInt("bold", 0);
  std::uint32_t c = 0;
  for (const std::string& word : SplitWords(s->Get("ramp"))) {
    if (!ParseColor(word, &c)) Fail("style " + name + ": bad colour " + word);
    style.ramp.push_back(AvoidKey(c));
  }
  if (s->Has("outline") && !ParseColor(s->Get("outline"), &style.outline))
    Fail("style " + name + ": bad outline colour");
  if (s->Has("shadow") && !ParseColor(s->Get("shadow"), &style.shadow))
    Fail("style " + name + ": bad shadow colour");
  return style;
}

Image ArtContext::Caption(const std::string& section, const std::string& key,
                          const std::string& style) {
  return StyledText(Text(section, key), Style(style));
}

bool ArtContext::Save(const std::string& relative, const Image& image) {
  if (!error.empty()) return false;
  if (!WriteImage(outDir + "/" + relative, image)) return Fail("cannot write " + relative);
  return true;
}

bool ArtContext::SaveText(const std::string& relative, const std::string& text) {
  if (!error.empty()) return false;
  std::filesystem::path path = std::filesystem::path(outDir) / relative;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing flushes the buffer, so the test below also sees errors from the last write, and a
  // folder that could not be created shows up there as a failed open.
  out.close();
  if (!out) return Fail("cannot write " + relative);
  return true;
}

bool ArtContext::Fail(const std::string& message) {
  if (error.empty()) error = message;
  return false;
}

}  // namespace screenart

bool BuildScreenArt(const std::string& contentDir, const std::string& outDir, std::string* error) {
  using namespace screenart;
  ArtContext ctx;
  ctx.contentDir = contentDir;
  ctx.outDir = outDir;
  SourceFile palettes;
  bool ok = ctx.Load("palettes.txt", &palettes) && ctx.Load("captions.txt", &ctx.captions) &&
            ctx.Load("styles.txt", &ctx.styles);
  if (ok) {
    for (const Section& s : palettes.sections) {
      // Matches only at position 0. The prefix has 8 characters, so "palette screen" is stored
      // under "screen".
      if (s.name.rfind("palette ", 0) != 0) continue;
      std::string err;
      if (!ReadPalette(s, &ctx.palettes[s.name.substr(8)], &err)) ok = ctx.Fail(err);
    }
  }
  // The order matters: the area select reads the finished EreaBG pictures back from the output
  // folder, so the backgrounds must come before it.
  ok = ok && BuildBlocks(ctx) && BuildBackgrounds(ctx) && BuildLogoAndTitle(ctx) &&
       BuildEreaSelect(ctx) && BuildHudAndSlots(ctx) && BuildPauseAndEnd(ctx);
  if (!ok && error) *error = ctx.error.empty() ? "screen art failed" : ctx.error;
  return ok;
}
