/*
 * Compiles the level sources of a content folder into layouts and writes three CSV files for each.
 * CompileLevels loads the block catalogue and the legend first, since every level is compiled
 * against both, then checks that no area appears twice. BuildLevels writes only after all levels
 * have compiled, so a mistake in one source leaves no layout files from this step.
 */
#include "level_build.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& path, const std::string& text, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // If the file cannot be opened the stream is already in a failed state, so the single test after
  // the write covers that case too. Binary mode keeps line feeds as they are on every platform.
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// Area 4 with "img/item/ItemPosition%02d.csv" gives "img/item/ItemPosition04.csv". The result is
// cut at 63 characters, so patterns must stay short.
std::string AreaPath(const char* pattern, int area) {
  char path[64];
  std::snprintf(path, sizeof path, pattern, area);
  return path;
}

}  // namespace

bool CompileLevels(const std::string& contentDir, std::vector<levels::Layout>* out,
                   std::string* error) {
  levels::BlockCatalogue catalogue;
  if (!levels::LoadBlockCatalogue((fs::path(contentDir) / "screens" / "blocks.txt").string(),
                                  &catalogue, error)) {
    return false;
  }
  fs::path dir = fs::path(contentDir) / "levels";
  levels::Legend legend;
  if (!levels::LoadLegend((dir / "legend.txt").string(), &legend, error)) return false;

  std::vector<fs::path> sources;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::end(it); ++it) {
    if (it->is_regular_file() && it->path().extension() == ".level") sources.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the same source fail first on each run.
  std::sort(sources.begin(), sources.end());
  out->clear();
  for (const fs::path& source : sources) {
    levels::Layout layout;
    if (!levels::CompileLevel(source.string(), catalogue, legend, &layout, error)) return false;
    // Two sources with one area number would write the same three files, the second over the
    // first.
    for (const levels::Layout& other : *out) {
      if (other.area == layout.area) {
        *error = source.string() + ": area " + std::to_string(layout.area) + " is built twice";
        return false;
      }
    }
    out->push_back(std::move(layout));
  }
  // File names need not follow the area numbers, so the layouts are sorted again by area.
  std::sort(out->begin(), out->end(),
            [](const levels::Layout& a, const levels::Layout& b) { return a.area < b.area; });
  if (out->empty()) {
    *error = "no level sources (*.level) in " + dir.string();
    return false;
  }
  return true;
}

bool BuildLevels(const std::string& contentDir, const std::string& outDir, std::string* error) {
  std::vector<levels::Layout> layouts;
  if (!CompileLevels(contentDir, &layouts, error)) return false;
  fs::path root(outDir);
  for (const levels::Layout& layout : layouts) {
    if (!WriteFile(root / AreaPath("img/block/BlockPosition%02d.csv", layout.area),
                   levels::BlockFileText(layout), error) ||
        !WriteFile(root / AreaPath("img/chara/enemy/EnemyPosition%02d.csv", layout.area),
                   levels::EnemyFileText(layout), error) ||
        !WriteFile(root / AreaPath("img/item/ItemPosition%02d.csv", layout.area),
                   levels::ItemFileText(layout), error)) {
      return false;
    }
  }
  return true;
}
