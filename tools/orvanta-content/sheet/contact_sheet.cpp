/*
 * Gathers the pictures of an output folder into titled sections and draws them all on one labelled
 * sheet. The actor and block passes record the path of each picture they take in a shared set, and
 * the last pass adds only pictures not in it, so it has to run after them. Layout is finished
 * before drawing starts, because the sheet's height is known only once the last item has its
 * place.
 */
#include "sheet/contact_sheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "common/catalogue.h"
#include "common/image.h"
#include "common/table_reader.h"
#include "platform/data_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int SheetWidth = 2400;
constexpr int Gap = 6;
constexpr std::uint32_t Backdrop = Rgb(44, 44, 54);
constexpr std::uint32_t Cell = Rgb(78, 78, 92);
constexpr std::uint32_t BoxColor = Rgb(255, 0, 255);

struct Item {
  std::string label;
  Image picture;
  // Left at zero for pictures without a box, for which no frame is drawn.
  int boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // the actor's box within the picture
};

struct Section {
  std::string title;
  std::vector<Item> items;
};

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
}

// Finds a file of the data folder whatever the letter case of the game's spelling.
std::string Locate(const std::string& outDir, const std::string& rel) {
  return ResolveLoosePath((fs::path(outDir) / rel).string());
}

// Shrinks large pictures (backgrounds, the title portrait, the dawn line) by whole factors to
// fit a cell; returns the factor used.
int FitFactor(const Image& src, int maxW, int maxH) {
  // Starts at 1, so small pictures are never enlarged. A 1280 x 720 picture in a 480 x 400 cell
  // gets 3: at 2 it is still 640 wide, at 3 it is 426 x 240.
  int factor = 1;
  while (src.w / factor > maxW || src.h / factor > maxH) ++factor;
  return factor;
}

Image Shrink(const Image& src, int factor) {
  if (factor == 1) return src;
  Image out(src.w / factor, src.h / factor);
  // Takes the top left pixel of each factor-sized square instead of averaging, so no new colours
  // arise. Columns and rows left over by the division are dropped: at factor 3, a width of 1280
  // gives 426 columns and loses the last 2.
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      out.px[y * out.w + x] = src.px[(y * factor) * src.w + x * factor];
  return out;
}

void Fill(Image& img, int x, int y, int w, int h, std::uint32_t c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) img.Set(xx, yy, c);
}

// The border lies inside the given size: with x = 5 and w = 10 the right edge is column 14.
void Frame(Image& img, int x, int y, int w, int h, std::uint32_t c) {
  for (int xx = x; xx < x + w; ++xx) {
    img.Set(xx, y, c);
    img.Set(xx, y + h - 1, c);
  }
  for (int yy = y; yy < y + h; ++yy) {
    img.Set(x, yy, c);
    img.Set(x + w - 1, yy, c);
  }
}

void AddActors(const std::string& outDir, std::vector<Section>& sections,
               std::set<std::string>& shown) {
  for (int kind = FirstActorKind; kind <= LastActorKind; ++kind) {
    Section section{ActorKindName(kind), {}};
    for (int sub = 0; sub < ActorSubTypes; ++sub) {
      std::string table = Locate(outDir, AnimeTablePath(kind, sub));
      // A subtype without a table is passed over, as is a table row without a picture below, so
      // labels can skip numbers.
      if (table.empty()) continue;
      auto anims = ParseAnimeTable(ReadBytes(table));
      for (size_t a = 0; a < anims.size(); ++a) {
        for (size_t f = 0; f < anims[a].size(); ++f) {
          std::string rel = AnimeFramePath(kind, sub, int(a), int(f));
          std::string path = Locate(outDir, rel);
          if (path.empty()) continue;
          // AddOthers looks pictures up by the same canonical form. A path stored in another form
          // would not match, and the picture would appear twice.
          shown.insert(fs::weakly_canonical(path).string());
          const AnimeRow& r = anims[a][f];
          // Subtype, animation and frame: "1.0.3" is frame 3 of animation 0 of subtype 1. The kind
          // is in the section's title.
          Item item{std::to_string(sub) + "." + std::to_string(a) + "." + std::to_string(f),
                    ReadImageFile(path),
                    r.offsetX,
                    r.offsetY,
                    r.width,
                    r.height};
          section.items.push_back(std::move(item));
        }
      }
    }
    // A kind with no pictures adds no section, which keeps bare headings off the sheet.
    if (!section.items.empty()) sections.push_back(std::move(section));
  }
}

void AddBlocks(const std::string& outDir, std::vector<Section>& sections,
               std::set<std::string>& shown) {
  std::string table = Locate(outDir, BlockTablePath);
  if (table.empty()) return;
  Section section{"blocks", {}};
  auto types = ParseBlockTable(ReadBytes(table));
  for (size_t t = 0; t < types.size(); ++t) {
    for (size_t f = 0; f < types[t].size(); ++f) {
      std::string path = Locate(outDir, BlockFramePath(int(t), int(f)));
      if (path.empty()) continue;
      shown.insert(fs::weakly_canonical(path).string());
      section.items.push_back({std::to_string(t) + "." + std::to_string(f), ReadImageFile(path)});
    }
  }
  if (!section.items.empty()) sections.push_back(std::move(section));
}

void AddOthers(const std::string& outDir, std::vector<Section>& sections,
               const std::set<std::string>& shown) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(fs::path(outDir) / "img", ec);
       !ec && it != fs::end(it); ++it) {
    std::string ext = it->path().extension().string();
    if (it->is_regular_file() && (ext == ".bmp" || ext == ".png" || ext == ".tga"))
      files.push_back(it->path());
  }
  // Directory iteration has no fixed order, so sorting keeps the layout the same from run to run.
  std::sort(files.begin(), files.end());
  Section section{"screens and other pictures", {}};
  for (const fs::path& p : files) {
    if (shown.count(fs::weakly_canonical(p).string())) continue;
    Image image = ReadImageFile(p.string());
    if (image.w == 0) continue;
    // Only these pictures are shrunk. Actor frames keep their full size because their box offsets
    // are in the picture's own pixels.
    section.items.push_back({p.filename().string(), Shrink(image, FitFactor(image, 480, 400))});
  }
  if (!section.items.empty()) sections.push_back(std::move(section));
}

}  // namespace

bool WriteContactSheet(const std::string& outDir, const std::string& sheetPath,
                       std::string* error) {
  std::vector<Section> sections;
  std::set<std::string> shown;
  AddActors(outDir, sections, shown);
  AddBlocks(outDir, sections, shown);
  AddOthers(outDir, sections, shown);

  // Shelf layout: items left to right with their label above, a new shelf when full.
  struct Placed {
    // Points into the sections built above, which must stay unchanged until drawing is done.
    const Item* item;
    Image label;
    int x, y;
  };
  std::vector<Placed> placed;
  std::vector<std::pair<Image, int>> headings;
  int y = Gap;
  for (const Section& s : sections) {
    Image heading = RenderText(s.title, 24, Rgb(255, 230, 140));
    headings.push_back({heading, y});
    y += heading.h + Gap;
    int x = Gap, shelf = 0;
    for (const Item& item : s.items) {
      Image label = RenderText(item.label, 11, Rgb(210, 210, 220));
      // The 4 leaves 2 pixels on each side in width. In height it is 2 between label and picture
      // and 2 below.
      int w = std::max(item.picture.w, label.w) + 4, h = item.picture.h + label.h + 4;
      // The second test keeps an item too wide for the sheet on a shelf that is still empty;
      // wrapping there would only add a blank one.
      if (x + w > SheetWidth - Gap && x > Gap) {
        x = Gap;
        y += shelf + Gap;
        shelf = 0;
      }
      placed.push_back({&item, label, x, y});
      x += w + Gap;
      shelf = std::max(shelf, h);
    }
    // Closes the last shelf, which no wrap has added yet. After the last section, y is the height
    // of the sheet.
    y += shelf + 3 * Gap;
  }

  Image sheet(SheetWidth, y, Backdrop);
  for (const auto& [heading, hy] : headings) Stamp(sheet, heading, Gap, hy);
  for (const Placed& p : placed) {
    const Item& item = *p.item;
    Stamp(sheet, p.label, p.x + 2, p.y);
    int px = p.x + 2, py = p.y + p.label.h + 2;
    // Background first, then the box, then the picture, so the pixels the picture stamps lie over
    // the box lines.
    Fill(sheet, px, py, item.picture.w, item.picture.h, Cell);
    if (item.boxW > 0 && item.boxH > 0)
      Frame(sheet, px + item.boxX, py + item.boxY, item.boxW, item.boxH, BoxColor);
    Stamp(sheet, item.picture, px, py);
  }
  if (!WriteImage(sheetPath, sheet)) {
    *error = "cannot write " + sheetPath;
    return false;
  }
  return true;
}
