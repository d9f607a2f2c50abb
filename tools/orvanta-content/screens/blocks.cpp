// Terrain blocks: the pictures of every block type and img/Block/BlockAnime.csv.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "screens/art.h"
#include "screens/draw.h"

namespace screenart {

namespace {

// Surface pieces carry grass tips this many art pixels above the block's top edge.
constexpr int TipRows = 2;

// One [set] section as ReadSet fills it. The meaning of cells depends on the fill: for strata it
// divides the height into bands, otherwise it is the rough number of stones or facets. In crust a
// '.' leaves the texture below visible.
struct TerrainSet {
  std::string name;
  Palette pal;
  std::string fill;
  int cells = 4;
  std::uint32_t seed = 1;
  std::vector<std::pair<char, int>> flecks;
  std::string tuft, spire;
  std::vector<std::string> crust;
};

// frames and durations run in parallel; BuildBlocks reads durations[f] for each frame f, so a
// recipe must push both. A frame's height has to be the block's height plus raise.
struct Piece {
  std::vector<Image> frames;  // art pixels
  std::vector<int> durations;
  int raise = 0;  // art pixels drawn above the block's top
};

// For recipes without animation: a single frame, with the same duration for all of them.
Piece Still(const Image& img, int raise = 0) {
  return Piece{{img}, {60}, raise};
}

// Wrapped distance on a torus of w x h, so fills tile seamlessly.
float TorusDist(float ax, float ay, float bx, float by, int w, int h) {
  float dx = std::fabs(ax - bx), dy = std::fabs(ay - by);
  // The way round the edge may be shorter: on a width of 32, columns 2 and 30 are 28 apart
  // directly but 4 apart across the seam. This holds for points that both lie within the tile.
  dx = std::min(dx, w - dx);
  dy = std::min(dy, h - dy);
  return std::sqrt(dx * dx + dy * dy);
}

// Crystal faces are long and slanted: the distance is stretched across a steep diagonal.
float ShardDist(float ax, float ay, float bx, float by, int w, int h) {
  float dx = ax - bx, dy = ay - by;
  // Takes off whole periods but keeps the sign, which the rotation below needs: with w 32, a dx of
  // 28 becomes -4.
  dx -= w * std::round(dx / w);
  dy -= h * std::round(dy / h);
  // Turns the offset to a steep axis. Since along is weighted by 0.3 under the root, a step that
  // way counts as about 0.55, and the cells grow long in that direction.
  float along = dx * 0.5f + dy * 0.866f, across = dx * 0.866f - dy * 0.5f;
  return std::sqrt(along * along * 0.3f + across * across);
}

// The seed point of one stone or facet. The tone is used for stones; facets draw theirs separately
// in FillTexture.
struct Cell {
  float x, y;
  int tone;  // -1 darker, 0, 1 lighter
};

std::vector<Cell> Seeds(Rng& rng, int count, int w, int h) {
  std::vector<Cell> cells;
  // Jittered grid: stones of similar size, never two seeds on top of each other.
  int cols = std::max(1, static_cast<int>(std::round(std::sqrt(count * float(w) / h))));
  // Rounds up, so the grid may hold more seeds than asked for. A count of 5 on a square tile gives
  // 2 columns and 3 rows, thus 6 seeds.
  int rows = std::max(1, (count + cols - 1) / cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Odd rows are shifted by half a column, like bricks, so the stones do not line up in
      // columns.
      float cx = (c + 0.2f + 0.6f * rng.Unit()) * w / cols + (r % 2) * (w / cols) * 0.5f;
      float cy = (r + 0.2f + 0.6f * rng.Unit()) * h / rows;
      // The shift can push a seed past the right edge; fmod brings it back into the tile, where
      // the wrapped distances expect it.
      cells.push_back({std::fmod(cx, float(w)), cy, rng.Below(3) - 1});
    }
  return cells;
}

// The rock texture of a set, periodic in both directions with period w x h.
Image FillTexture(const TerrainSet& set, int w, int h, std::uint32_t seed) {
  const Palette& p = set.pal;
  Image img(w, h);
  Rng rng(seed);
  if (set.fill == "strata") {
    // Layered rock: wavy bands, each band a tone, dark seams between some bands.
    std::vector<char> tones = {'m', 'l', 'm', 's', 'm', 'l', 's', 'm'};
    // The sines below make one and two whole turns across w, so the bands meet at the left and
    // right edges whatever the phase is.
    float phase = rng.Unit() * 6.28f;
    int band = std::max(3, h / set.cells);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float wobble = 0.9f * std::sin(phase + 6.2831853f * x / w) +
                       0.4f * std::sin(2 * phase + 12.566371f * x / w);
        int yy = static_cast<int>(std::floor(y + wobble));
        // The wobble can give a row of -1, and % keeps the sign in C++. Adding h and taking the
        // remainder again turns -1 into 15 for a height of 16, which also closes the pattern
        // vertically.
        int b = ((yy % h) + h) % h / band;
        int in = ((yy % h) + h) % h % band;
        char t = tones[b % tones.size()];
        // The first row of a band is its seam, dark on odd bands and softer on even ones. The row
        // below it is lifted to 'm' or 'l' as a lit edge.
        if (in == 0) t = (b % 2) ? 'd' : 's';
        if (in == 1 && t != 'd') t = t == 's' ? 'm' : 'l';
        img.Set(x, y, p[t]);
      }
  } else {
    // Stones (cobble) or cut faces (facets) from a wrapped Voronoi diagram.
    std::vector<Cell> cells = Seeds(rng, set.cells, w, h);
    std::vector<char> facetTones = {'s', 'm', 'l', 'h', 'm'};
    std::vector<int> facetOf(cells.size());
    // Drawn for stones as well, though facets alone use them. Skipping the draws for stones would
    // move their flecks, which come from the same generator further down.
    for (auto& f : facetOf) f = rng.Below(static_cast<int>(facetTones.size()));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Finds the distances to the nearest and the second nearest seed. Their difference is
        // close to 0 on the border between two cells and grows inwards. With a single seed d2
        // stays huge, and no seam appears.
        float d1 = 1e9f, d2 = 1e9f;
        int n1 = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
          float d = set.fill == "facets"
                        ? ShardDist(x + 0.5f, y + 0.5f, cells[i].x, cells[i].y, w, h)
                        : TorusDist(x + 0.5f, y + 0.5f, cells[i].x, cells[i].y, w, h);
          if (d < d1) {
            d2 = d1;
            d1 = d;
            n1 = static_cast<int>(i);
          } else if (d < d2) {
            d2 = d;
          }
        }
        float edge = d2 - d1;
        char t;
        if (set.fill == "facets") {
          // Flat faces with a dark seam; the seam's upper side catches the light.
          t = facetTones[facetOf[n1]];
          if (edge < 0.8f) t = 'd';
          // Measures again from the pixel one up and to the left. If that one is further from the
          // seed, this pixel lies on the upper left side of its facet and gets the highlight.
          if (edge >= 0.8f && edge < 1.6f &&
              ShardDist(x - 0.5f, y - 0.5f, cells[n1].x, cells[n1].y, w, h) > d1)
            t = 'h';
        } else {
          // Light from the upper left: the near side of each stone is lit, the far side shaded.
          float dx = x + 0.5f - cells[n1].x, dy = y + 0.5f - cells[n1].y;
          // The nearest copy of the seed may be across the tile's edge. Without this wrap, a stone
          // cut by the edge would be lit from the wrong side on one of its halves.
          if (dx > w / 2.0f) dx -= w;
          if (dx < -w / 2.0f) dx += w;
          if (dy > h / 2.0f) dy -= h;
          if (dy < -h / 2.0f) dy += h;
          const char base[3] = {'s', 'm', 'l'};
          // Shifts the tone from -1, 0, 1 to the indexes 0, 1, 2.
          t = base[cells[n1].tone + 1];
          if (edge < 1.0f) {
            t = 'd';
          } else if (edge < 2.2f) {
            // A negative sum means up and to the left of the seed. The gap between -0.5 and 0.5
            // leaves the turning point in the stone's own tone.
            if (dx + dy < -0.5f) t = cells[n1].tone > 0 ? 'h' : 'l';
            if (dx + dy > 0.5f) t = 's';
          }
        }
        img.Set(x, y, p[t]);
      }
  }
  for (auto& [letter, count] : set.flecks)
    for (int i = 0; i < count; ++i) {
      int x = rng.Below(w), y = rng.Below(h);
      // Flecks that hit a dark seam are dropped, so the seams stay unbroken and the number shown
      // may be below the count.
      if (img.Get(x, y) != p['d']) img.Set(x, y, p[letter]);
    }
  return img;
}

void ApplyCrust(Image& img, const TerrainSet& set, int top) {
  for (int y = 0; y < static_cast<int>(set.crust.size()); ++y)
    for (int x = 0; x < img.w; ++x) {
      // The crust row repeats across wider pieces: on 32 art pixels its 16 letters appear twice.
      char c = set.crust[y][x % set.crust[y].size()];
      if (c != '.') img.Set(x, top + y, set.pal[c]);
    }
}

// The texture begins TipRows down while the crust begins at row 0, so the first crust rows stand
// above the block's edge and the remaining ones cover the rock. The picture is therefore taller
// than h, and callers pass TipRows as the raise.
Image TopPiece(const TerrainSet& set, int w, int h) {
  Image img(w, h + TipRows);
  Blit(img, FillTexture(set, w, h, set.seed), 0, TipRows);
  ApplyCrust(img, set, 0);
  return img;
}

// Closes one side of a piece: a rounded top corner and an outlined, shaded flank.
void CapSide(Image& img, const TerrainSet& set, bool left, int top, bool roundBottom) {
  // Counts columns inwards from the side being closed, so one body serves both sides: on a width
  // of 16, X(0) is 0 on the left and 15 on the right.
  auto X = [&](int i) { return left ? i : img.w - 1 - i; };
  // Removes the tips over the outer three columns, which would otherwise float above the rounded
  // corner.
  for (int y = 0; y < top; ++y)
    for (int i = 0; i < 3; ++i) img.Set(X(i), y, KeyGreen);
  img.Set(X(0), top, KeyGreen);
  img.Set(X(1), top, set.pal['o']);
  img.Set(X(2), top, set.pal['o']);
  for (int y = top + 1; y < img.h; ++y) {
    img.Set(X(0), y, set.pal['o']);
    // Darkens the second column halfway towards the outline instead of replacing it, so the
    // texture still shows. The row just under the corner is left out.
    if (y > top + 1) img.Set(X(1), y, Mix(img.Get(X(1), y), set.pal['o'], 0.5f));
  }
  // For ledges, whose underside is open. Taller side pieces pass false because their flank runs on
  // to the bottom row.
  if (roundBottom) {
    img.Set(X(0), img.h - 1, KeyGreen);
    img.Set(X(1), img.h - 1, set.pal['o']);
  }
}

void Underside(Image& img, const TerrainSet& set, std::uint32_t seed) {
  Rng rng(seed);
  for (int x = 0; x < img.w; ++x) {
    img.Set(x, img.h - 1, set.pal['o']);
    img.Set(x, img.h - 2, set.pal['d']);
    // Roughly a third of the columns get a third dark row, which makes the lower edge ragged. The
    // seed comes from the block type, so the pattern is the same on each build.
    if (rng.Below(3) == 0) img.Set(x, img.h - 3, set.pal['d']);
  }
}

Image LedgePiece(const TerrainSet& set, int w, int h) {
  Image img(w, h + TipRows);
  // Textures a height of 16 and then crops it. FillTexture puts the same number of cells into
  // whatever height it gets, so asking for a thin strip directly would squash the stones.
  Image body = FillTexture(set, w, 16, set.seed + 7);
  Blit(img, Crop(body, 0, 0, w, h), 0, TipRows);
  ApplyCrust(img, set, 0);
  for (int x = 0; x < w; ++x) {
    img.Set(x, img.h - 1, set.pal['o']);
    img.Set(x, img.h - 2, set.pal['d']);
  }
  return img;
}

Image WallPiece(const TerrainSet& set, int w, int h) {
  const Palette& p = set.pal;
  Image img(w, h, p['d']);
  Rng rng(set.seed + 31);
  const int bw = 8, bh = 4;
  // Bricks sit on an 8 by 4 grid, but 7 by 3 pixels are painted; the background 'd' left between
  // them is the mortar. Odd rows shift by half a brick.
  for (int row = 0; row * bh < h; ++row) {
    int shift = (row % 2) * (bw / 2);
    for (int col = -1; col * bw < w; ++col) {
      const char tones[3] = {'s', 'm', 'l'};
      char face = tones[rng.Below(3)];
      int x0 = col * bw + shift, y0 = row * bh;
      for (int y = 0; y < bh - 1; ++y)
        for (int x = 0; x < bw - 1; ++x) {
          char t = face;
          if (y == 0) t = face == 's' ? 'm' : (face == 'm' ? 'l' : 'h');
          // Comes after the top edge, so the shade wins where the two meet in the right corner.
          if (y == bh - 2 || x == bw - 2) t = face == 'l' ? 'm' : 's';
          // Wraps the column, so a brick that leaves on the right returns on the left and the wall
          // tiles sideways. With w 16, the brick starting at 12 puts its columns 16 to 18 on 0 to
          // 2.
          img.Set(((x0 + x) % w + w) % w, y0 + y, p[t]);
        }
    }
  }
  for (auto& [letter, count] : set.flecks)
    for (int i = 0; i < count; ++i) {
      int x = rng.Below(w), y = rng.Below(h);
      if (img.Get(x, y) != p['d']) img.Set(x, y, p[letter]);
    }
  return img;
}

// Returns an empty piece when the pixel map cannot be read; the recorded error then stops
// BuildBlocks before it writes rows for this type.
Piece GemPiece(ArtContext& ctx, const TerrainSet& set, const std::vector<std::string>& rows) {
  Image base;
  std::string err;
  if (!ReadPixelMap(rows, set.pal, &base, &err)) {
    ctx.Fail("blocks.txt [gem] with set " + set.name + ": " + err);
    return Piece{};
  }
  Piece piece;
  // A glint sweeps across the stone, then it rests.
  for (int k = 0; k < 4; ++k) {
    Image f = base;
    if (k < 3) {
      // The glint is a diagonal of constant x + y that moves over 7, 11 and 15. The fourth frame
      // is the plain stone and is held much longer.
      int diag = 7 + 4 * k;
      for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
          std::uint32_t c = base.Get(x, y);
          // Testing the stone's own two colours keeps the glint off the setting and the empty
          // pixels. It reads base, not f, so pixels already lit do not disturb the test.
          bool gem = c == set.pal['a'] || c == set.pal['c'];
          if (gem && (x + y == diag || x + y == diag + 1)) f.Set(x, y, set.pal['b']);
          if (gem && x + y == diag && k == 1) f.Set(x, y, set.pal['w']);
        }
    }
    piece.frames.push_back(f);
    piece.durations.push_back(k < 3 ? 5 : 90);
  }
  return piece;
}

// Blades, sprouts, flowers, mushrooms or sea grass, in two frames that sway.
Piece TuftPiece(const TerrainSet& set, std::uint32_t seed) {
  const Palette& p = set.pal;
  Piece piece;
  for (int frame = 0; frame < 2; ++frame) {
    // Restarts from the same seed for both frames, so the same plants grow in each and the sway is
    // the one difference. One generator shared by the frames would make the tuft jump.
    Rng rng(seed);
    Image img(16, 16);
    const std::string& kind = set.tuft;
    if (kind == "grass" || kind == "seagrass" || kind == "flowers") {
      int blades = kind == "flowers" ? 4 : 6;
      for (int i = 0; i < blades; ++i) {
        int x = 2 + (i * 12) / blades + rng.Below(2);
        int height = (kind == "seagrass" ? 8 : 4) + rng.Below(kind == "seagrass" ? 6 : 6);
        int lean = rng.Below(3) - 1;
        std::uint32_t stem = kind == "grass" ? p[i % 2 ? 't' : 'u'] : p[i % 2 ? 'f' : 'g'];
        for (int k = 0; k < height; ++k) {
          // Sea grass bends in a wave that runs along the blade. Other blades stand straight in
          // frame 0, and in frame 1 move by up to a pixel in proportion to their height: with
          // height 8, k 4 gives 0.5, and the root stays put.
          float sway = kind == "seagrass" ? std::sin((k + frame * 3 + i) * 0.7f) * 1.2f
                                          : (frame ? 1.0f : 0.0f) * k / height;
          int bx = x + static_cast<int>(std::round(lean * k / 3.0f + sway));
          img.Set(bx, 14 - k, stem);
        }
        // In a flower tuft each stem bears a head; in grass the blade with index 2 alone does.
        if (kind != "seagrass" && (kind == "flowers" || i == 2)) {
          // The same lean and sway as the stem, taken at k equal to height, so the head moves
          // along with the tip.
          int fx = x + static_cast<int>(std::round(lean * height / 3.0f + (frame ? 1.0f : 0.0f)));
          int fy = 14 - height;
          // A five-petal head: round for flowers, a small star on the grass.
          char petal = kind == "flowers" ? (i % 2 ? 'u' : 't') : 'a';
          if (kind == "flowers") FillRect(img, fx - 1, fy - 1, 3, 3, p[petal]);
          // The comparison counts as 0 or 1: flower petals go one pixel further out because a 3 by
          // 3 square already fills the middle.
          img.Set(fx - 1 - (kind == "flowers"), fy, p[petal]);
          img.Set(fx + 1 + (kind == "flowers"), fy, p[petal]);
          img.Set(fx, fy - 1 - (kind == "flowers"), p[petal]);
          img.Set(fx, fy + 1, p[petal]);
          img.Set(fx, fy, p[kind == "flowers" ? 'w' : 'b']);
        }
      }
    } else if (kind == "crystals") {
      for (int i = 0; i < 3; ++i) {
        float cx = 4.5f + i * 3.5f + rng.Below(2);
        float hgt = 5.0f + rng.Below(6) + (i == 1 ? 3 : 0);
        float lean = (i - 1) * 1.5f;
        float half = 1.6f;
        std::vector<std::pair<float, float>> shard = {{cx - half, 15},
                                                      {cx + half, 15},
                                                      {cx + half + lean, 15 - hgt + 2},
                                                      {cx + lean, 15 - hgt},
                                                      {cx - half + lean, 15 - hgt + 2}};
        FillPolygon(img, shard, p[i == 1 ? 'a' : 'c']);
        for (int y = static_cast<int>(15 - hgt + 2); y < 15; ++y) {
          float t = (15.0f - y) / hgt;
          // Follows the shard's lean so that the bright edge stays parallel to its sides.
          img.Set(static_cast<int>(std::round(cx - 0.5f + lean * t)), y, p['b']);
        }
      }
      if (frame == 1) img.Set(9, 4, p['w']);
    } else if (kind == "mushrooms") {
      for (int i = 0; i < 3; ++i) {
        int cx = 3 + i * 5 + rng.Below(2);
        int stem = 3 + rng.Below(4);
        int r = 2 + (i == 1 ? 1 : 0);
        FillRect(img, cx, 15 - stem, 1 + (r > 2), stem, p['g']);
        char cap = i == 1 ? 'a' : (i == 0 ? 'c' : 't');
        FillEllipse(img, cx + 0.5f + (r > 2 ? 0.5f : 0), 15.0f - stem, r + 0.5f, r * 0.8f, p[cap]);
        img.Set(cx, 15 - stem - r + 1, p[frame ? 'w' : 'b']);
      }
    }
    piece.frames.push_back(Outlined(img, p['o'], false, false));
    piece.durations.push_back(kind == "seagrass" ? 20 : 40);
  }
  return piece;
}

// Each prism gets a picture of its own. The shading below recognises the body by its fill colour,
// which would also match a neighbouring prism in a shared picture.
Image CrystalPrism(const Palette& p, float cx, float base, float half, float height, float lean) {
  Image img(16, 32);
  std::vector<std::pair<float, float>> body = {{cx - half, base},
                                               {cx + half, base},
                                               {cx + half + lean, base - height + half * 1.5f},
                                               {cx + lean, base - height},
                                               {cx - half + lean, base - height + half * 1.5f}};
  FillPolygon(img, body, p['a']);
  // Dark right face, bright left edge: a cut stone lit from the upper left.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) {
      if (img.Get(x, y) != p['a']) continue;
      // t rises from 0 at the base to 1 at the tip and carries the middle line along with the
      // lean, as for the spires of the backgrounds.
      float t = (base - y) / height;
      float mid = cx + lean * t;
      if (x + 0.5f > mid + 0.5f) img.Set(x, y, p['c']);
      if (std::fabs(x + 0.5f - (mid - half * 0.5f)) < 0.5f) img.Set(x, y, p['b']);
    }
  return img;
}

Piece SpirePiece(const TerrainSet& set, std::uint32_t seed) {
  const Palette& p = set.pal;
  Rng rng(seed);
  Image img(16, 32);
  const std::string& kind = set.spire;
  if (kind == "tree") {
    // A bare trunk with blood-red leaf clumps.
    for (int y = 12; y < 32; ++y) {
      // Integer division moves the trunk one column to the right in rows 12 to 14 and leaves it at
      // 7 from row 15 down, a slight bend near the top.
      int x = 7 + (y < 20 ? (20 - y) / 6 : 0);
      FillRect(img, x, y, y > 27 ? 3 : 2, 1, p['f']);
      img.Set(x, y, p['g']);
    }
    Line(img, 8, 20, 3, 13, p['f']);
    Line(img, 8, 17, 13, 10, p['f']);
    Line(img, 9, 13, 11, 6, p['f']);
    const float clumps[5][3] = {
        {3, 11, 3.2f}, {12, 8, 3.5f}, {8, 5, 3.8f}, {5, 6, 2.5f}, {13, 13, 2.2f}};
    for (auto& c : clumps) FillCircle(img, c[0], c[1], c[2], p['t']);
    // A second pass over the clumps: in a single loop, a later clump would cover the highlight of
    // an earlier one.
    for (auto& c : clumps) FillCircle(img, c[0] - 0.8f, c[1] - 0.8f, c[2] * 0.5f, p['u']);
    for (int i = 0; i < 5; ++i) img.Set(3 + rng.Below(11), 3 + rng.Below(10), p['a']);
  } else if (kind == "crystal" || kind == "point") {
    std::vector<Image> parts;
    if (kind == "crystal") {
      parts.push_back(CrystalPrism(p, 4.5f, 31, 2.0f, 13, -1.5f));
      parts.push_back(CrystalPrism(p, 12.0f, 31, 2.0f, 11, 1.5f));
      parts.push_back(CrystalPrism(p, 8.0f, 31, 2.8f, 26, 0.0f));
    } else {
      parts.push_back(CrystalPrism(p, 8.0f, 31, 3.5f, 29, 0.5f));
      parts.push_back(CrystalPrism(p, 3.5f, 31, 1.5f, 7, -1.0f));
    }
    // Stamped in list order, so later parts lie in front: the tall middle prism for crystal, the
    // small side one for point.
    for (auto& part : parts) Stamp(img, part, 0, 0);
  } else if (kind == "obelisk") {
    std::vector<std::pair<float, float>> body = {{3, 32}, {13, 32}, {11, 6}, {8, 1}, {5, 6}};
    FillPolygon(img, body, p['m']);
    for (int y = 0; y < 32; ++y)
      for (int x = 8; x < 16; ++x)
        if (img.Get(x, y) == p['m']) img.Set(x, y, p['s']);
    // Veins of opal fire wander up the stone.
    const char fire[3] = {'a', 'b', 'c'};
    for (int v = 0; v < 3; ++v) {
      float x = 5.5f + v * 2.5f;
      for (int y = 30; y > 8; --y) {
        // The vein moves 0.6 to the left or right, or stays, on each row upwards. The clamp holds
        // it within the stone, and about one pixel in three is left out to break the line.
        x += (rng.Below(3) - 1) * 0.6f;
        x = std::clamp(x, 5.0f, 11.0f);
        if (rng.Below(3) != 0) img.Set(static_cast<int>(x), y, p[fire[(v + y / 6) % 3]]);
      }
    }
  } else if (kind == "coral") {
    // Declared before it is assigned because the lambda calls itself through this name, which it
    // captures by reference.
    std::function<void(float, float, float, float, int)> branch;
    branch = [&](float x, float y, float angle, float len, int depth) {
      // Rows count downwards, hence the minus: the starting angle of about half pi points straight
      // up.
      float x2 = x + std::cos(angle) * len, y2 = y - std::sin(angle) * len;
      for (float t = 0; t <= 1.0f; t += 0.1f) {
        FillCircle(img, x + (x2 - x) * t, y + (y2 - y) * t, depth > 1 ? 1.2f : 0.8f, p['a']);
      }
      FillCircle(img, x2, y2, 1.1f, p['b']);
      // Each limb splits in two shorter ones until depth reaches 0. Starting from 3, that makes 1
      // + 2 + 4 + 8 = 15 limbs.
      if (depth > 0) {
        branch(x2, y2, angle + 0.5f, len * 0.7f, depth - 1);
        branch(x2, y2, angle - 0.45f, len * 0.75f, depth - 1);
      }
    };
    branch(8, 31, 1.5708f, 9, 3);
  }
  Piece piece = Still(Outlined(img, p['o'], false, false));
  return piece;
}

// ---- pieces of their own ----

Piece Wallpaper(const Palette& p) {
  // A quiet lattice of small gems; drawn without transparency behind the area select.
  Image img(16, 16, p['d']);
  // The two diagonals run from corner to corner, so the lattice continues from one tile to the
  // next.
  for (int i = 0; i < 16; ++i) {
    img.Set(i, i, p['s']);
    img.Set(15 - i, i, p['s']);
  }
  img.Set(8, 7, p['c']);
  img.Set(7, 8, p['c']);
  img.Set(9, 8, p['c']);
  img.Set(8, 9, p['c']);
  img.Set(8, 8, p['l']);
  return Still(img);
}

Piece Slippery(ArtContext& ctx) {
  const Palette& p = ctx.Pal("ice");
  Piece piece;
  for (int k = 0; k < 4; ++k) {
    Image img(16, 16, p['m']);
    DitherBands(img, 0, 0, 16, 16, {p['l'], p['m'], p['s']});
    for (int i = 0; i < 16; ++i) {
      img.Set(i, 0, p['h']);
      img.Set(i, 1, p['l']);
    }
    Line(img, 3, 12, 11, 4, p['h']);
    Line(img, 5, 13, 12, 6, p['l']);
    if (k < 3) {
      // The streak crosses at x + y of 6, 12 and 18, and then the fourth frame rests without one.
      int d = 6 + 6 * k;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          if (x + y == d || x + y == d + 1) img.Set(x, y, p['w']);
    }
    // Drawn last, so the frame covers the bright top row and the ends of the streak.
    FrameRect(img, 0, 0, 16, 16, p['o']);
    piece.frames.push_back(img);
    piece.durations.push_back(k < 3 ? 4 : 100);
  }
  return piece;
}

Piece Conveyor(const Palette& p) {
  Piece piece;
  for (int k = 0; k < 4; ++k) {
    Image img(16, 8, p['s']);
    FillRect(img, 0, 0, 16, 2, p['l']);
    for (int x = 0; x < 16; ++x)
      if ((x + k) % 4 < 2) img.Set(x, 1, p['a']);
    for (int i = 0; i < 4; ++i) {
      int cx = 2 + i * 4;
      FillRect(img, cx - 1, 3, 3, 3, p['d']);
      img.Set(cx - 1 + (k % 3), 4, p['h']);
    }
    FrameRect(img, 0, 0, 16, 8, p['o']);
    piece.frames.push_back(img);
    piece.durations.push_back(6);
  }
  return piece;
}

Piece Bridge(const Palette& p) {
  Image img(16, 4, p['f']);
  for (int x = 0; x < 16; ++x) {
    img.Set(x, 0, p['g']);
    img.Set(x, 3, p['e']);
  }
  for (int x = 3; x < 16; x += 6) FillRect(img, x, 1, 1, 2, p['e']);
  FrameRect(img, 0, 0, 16, 4, p['o']);
  return Still(img);
}

Piece Lamp(const Palette& p) {
  Piece piece;
  for (int k = 0; k < 2; ++k) {
    Image img(16, 32);
    FillRect(img, 7, 10, 2, 22, p['e']);
    FillRect(img, 7, 10, 1, 22, p['f']);
    FillRect(img, 5, 29, 6, 3, p['e']);
    FillRect(img, 4, 2, 8, 2, p['e']);
    FillRect(img, 5, 4, 6, 6, p['c']);
    // The flame changes between two colours, and the frames differ in length so that the flicker
    // is uneven.
    FillRect(img, 6, 5, 4, 4, p[k ? 'b' : 'a']);
    img.Set(7, 6, p['w']);
    img.Set(8, 7 - k, p['w']);
    FillRect(img, 5, 10, 6, 1, p['e']);
    piece.frames.push_back(Outlined(img, p['o'], false, false));
    piece.durations.push_back(k ? 9 : 13);
  }
  return piece;
}

Piece CrystalBlock(const TerrainSet& set, int frames) {
  const Palette& p = set.pal;
  Piece piece;
  Image base = FillTexture(set, 16, 16, set.seed);
  for (int k = 0; k < frames; ++k) {
    Image img = base;
    // Lays a light border all round first; the two loops below then shade its right and lower
    // sides, as if lit from the upper left.
    FrameRect(img, 1, 1, 14, 14, p['h']);
    FrameRect(img, 0, 0, 16, 16, p['o']);
    for (int y = 2; y < 14; ++y) img.Set(14, y, p['s']);
    for (int x = 2; x < 15; ++x) img.Set(x, 14, p['s']);
    // The last frame carries no glint and is held longest. With 4 frames the glint stands at x + y
    // of 4, 12 and 20; with a single frame the block is plain.
    if (k + 1 < frames) {
      int d = 4 + 8 * k;
      for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
          if (x + y == d) img.Set(x, y, p['w']);
    }
    piece.frames.push_back(img);
    piece.durations.push_back(k + 1 < frames ? 6 : 80);
  }
  return piece;
}

Piece Shy(const Palette& p) {
  // Barely there: a dotted outline that tells a sharp eye something waits here.
  Image img(16, 16);
  for (int i = 0; i < 16; i += 2) {
    img.Set(i, 0, p['c']);
    img.Set(i, 15, p['c']);
    img.Set(0, i, p['c']);
    img.Set(15, i, p['c']);
  }
  img.Set(7, 7, p['a']);
  img.Set(8, 8, p['a']);
  return Still(img);
}

Piece Grate(const Palette& p) {
  Image img(16, 8, p['s']);
  FillRect(img, 0, 0, 16, 2, p['l']);
  for (int x = 1; x < 16; x += 3) FillRect(img, x, 2, 1, 5, p['d']);
  FrameRect(img, 0, 0, 16, 8, p['o']);
  return Still(img);
}

Piece Chain(const Palette& p) {
  Image img(16, 16);
  // A link of three rows and a joining pixel fill four rows, so four links fit the 16 rows and the
  // chain goes on into a block below.
  for (int y = 0; y < 16; y += 4) {
    FrameRect(img, 6, y, 4, 3, p['l']);
    img.Set(7, y + 3, p['m']);
  }
  return Still(Outlined(img, p['o'], false, false));
}

Piece Boulder(const TerrainSet& set) {
  const Palette& p = set.pal;
  Image tex = FillTexture(set, 32, 32, set.seed + 99);
  Image img(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float dx = x + 0.5f - 16, dy = y + 0.5f - 17;
      // Weighting dx by less than 1 makes the boulder a little wider than tall. Its centre is half
      // a pixel column grid away from pixel centres, hence the 0.5.
      float r = std::sqrt(dx * dx * 0.85f + dy * dy);
      if (r < 15.0f) img.Set(x, y, r > 12.5f && dx + dy > 0 ? p['s'] : tex.Get(x, y));
    }
  return Still(Outlined(Crop(img, 1, 1, 30, 30), p['o']));
}

Piece Sign(const Palette& p) {
  Image img(16, 16);
  FillRect(img, 7, 8, 2, 8, p['e']);
  std::vector<std::pair<float, float>> board = {{1, 2}, {11, 2}, {15, 5.5f}, {11, 9}, {1, 9}};
  FillPolygon(img, board, p['g']);
  for (int x = 2; x < 12; ++x) img.Set(x, 8, p['f']);
  Line(img, 3, 5, 10, 5, p['w']);
  // These two pixels beside the end of the line turn it into an arrow pointing right.
  img.Set(9, 4, p['w']);
  img.Set(9, 6, p['w']);
  return Still(Outlined(img, p['o'], false, false));
}

Piece Dark() {
  // Every block shows this before the stage lights up: a shape barely lit from above.
  Image img(16, 16, Rgb(10, 10, 18));
  for (int i = 0; i < 16; ++i) {
    img.Set(i, 0, Rgb(34, 34, 56));
    img.Set(0, i, Rgb(22, 22, 38));
  }
  return Still(img);
}

Piece Water(const Palette& p, bool surface) {
  Piece piece;
  for (int k = 0; k < (surface ? 4 : 2); ++k) {
    Image img(16, 16, p['c']);
    DitherBands(img, 0, 0, 16, 16, {p['a'], p['c'], p['s']});
    if (surface) {
      for (int x = 0; x < 16; ++x) {
        // 0.3927 is a sixteenth of a full turn, so one wave fits the 16 columns and neighbouring
        // tiles join. Four frames, each 4 columns on, complete the cycle. The crest lies between
        // rows 0 and 3, and what is above it is cleared to the key colour.
        int crest = static_cast<int>(std::round(1.5f + 1.5f * std::sin((x + k * 4) * 0.3927f)));
        for (int y = 0; y < crest; ++y) img.Set(x, y, KeyGreen);
        img.Set(x, crest, p['w']);
        img.Set(x, crest + 1, p['b']);
      }
    }
    // A fixed seed per frame: the sparkles differ between frames but come out the same on each
    // build.
    Rng rng(17 + k);
    for (int i = 0; i < 3; ++i) img.Set(rng.Below(16), 5 + rng.Below(11), p['b']);
    piece.frames.push_back(img);
    piece.durations.push_back(12);
  }
  return piece;
}

Piece Cloud(const Palette& p) {
  Piece piece;
  for (int k = 0; k < 2; ++k) {
    Image img(32, 8);
    const float puffs[5][3] = {
        {5, 4.5f, 3.2f}, {11, 3.8f, 3.6f}, {17, 3.5f, 3.8f}, {23, 4, 3.5f}, {27.5f, 4.6f, 3}};
    // In the second frame the puffs right of column 15 sink by 0.4 pixels, a barely visible drift.
    for (auto& c : puffs) FillCircle(img, c[0], c[1] + (k && c[0] > 15 ? 0.4f : 0), c[2], p['l']);
    for (auto& c : puffs) FillCircle(img, c[0] - 1, c[1] - 1, c[2] * 0.5f, p['h']);
    for (int x = 0; x < 32; ++x)
      if (!IsKey(img.Get(x, 6))) img.Set(x, 6, p['s']);
    piece.frames.push_back(Outlined(img, p['d'], false, false));
    piece.durations.push_back(50);
  }
  return piece;
}

Image CutStone(const Palette& p, int w, int h, std::uint32_t seed) {
  Image img(w, h, p['m']);
  Rng rng(seed);
  // The speckles scale with the area: a 16 by 16 stone draws 21 light and 16 dark ones. They come
  // first so that the bevel and the frame stay clean.
  for (int i = 0; i < w * h / 12; ++i) img.Set(rng.Below(w), rng.Below(h), p['l']);
  for (int i = 0; i < w * h / 16; ++i) img.Set(rng.Below(w), rng.Below(h), p['s']);
  for (int x = 0; x < w; ++x) {
    img.Set(x, 1, p['h']);
    img.Set(x, h - 2, p['s']);
  }
  for (int y = 1; y < h - 1; ++y) {
    img.Set(1, y, p['h']);
    img.Set(w - 2, y, p['s']);
  }
  FrameRect(img, 0, 0, w, h, p['o']);
  return img;
}

Piece Pillar(const Palette& p) {
  Image img(16, 16, p['m']);
  // Rows are identical and there is no outline at the top or bottom, so pillar blocks stack into
  // one shaft.
  for (int y = 0; y < 16; ++y) {
    img.Set(0, y, p['o']);
    img.Set(15, y, p['o']);
    img.Set(1, y, p['s']);
    img.Set(3, y, p['h']);
    img.Set(4, y, p['l']);
    img.Set(7, y, p['s']);
    img.Set(10, y, p['s']);
    img.Set(13, y, p['s']);
    img.Set(14, y, p['d']);
  }
  return Still(img);
}

Piece Crate(const Palette& p) {
  Image img(16, 16, p['f']);
  for (int i = 2; i < 14; ++i) {
    img.Set(i, i, p['e']);
    img.Set(i + 1, i, p['g']);
  }
  FrameRect(img, 1, 1, 14, 14, p['g']);
  for (int i = 2; i < 15; ++i) img.Set(14, i, p['e']);
  for (int i = 2; i < 15; ++i) img.Set(i, 14, p['e']);
  FrameRect(img, 0, 0, 16, 16, p['o']);
  // The corner fittings come last because they must lie over the light border and the shaded
  // sides.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {13, 1}, {1, 13}, {13, 13}}) {
    FillRect(img, x, y, 2, 2, p['l']);
    img.Set(x, y, p['h']);
  }
  return Still(img);
}

bool ReadSet(ArtContext& ctx, const Section& s, TerrainSet* set) {
  // Drops the four characters of "set ", which BuildBlocks has already matched before calling.
  set->name = s.name.substr(4);
  set->pal = ctx.Pal(s.Get("palette"));
  set->fill = s.Get("fill", "cobble");
  set->cells = s.GetInt("cells", 4);
  set->seed = static_cast<std::uint32_t>(s.GetInt("seed", 1));
  set->tuft = s.Get("tuft");
  set->spire = s.Get("spire");
  std::vector<std::string> fl = SplitWords(s.Get("flecks"));
  // Takes the words in pairs of a letter and a count; a last letter without a count is ignored.
  for (size_t i = 0; i + 1 < fl.size(); i += 2)
    set->flecks.emplace_back(fl[i][0], std::atoi(fl[i + 1].c_str()));
  set->crust = s.Lines("crust");
  for (auto& row : set->crust)
    if (row.size() != 16) return ctx.Fail("set " + set->name + ": crust rows must be 16 wide");
  // A set may have no crust, and BuildBlocks then refuses it for surface pieces. A crust that
  // exists must cover the tip rows and at least one row of the block.
  if (!set->crust.empty() && set->crust.size() < TipRows + 1)
    return ctx.Fail("set " + set->name + ": crust too short");
  return ctx.error.empty();
}

}  // namespace

bool BuildBlocks(ArtContext& ctx) {
  SourceFile src;
  if (!ctx.Load("blocks.txt", &src)) return false;
  std::map<std::string, TerrainSet> sets;
  // The sets are read before the type rows, which refer to them by name. Pointers into the map
  // stay valid while the rows are handled.
  for (const Section& s : src.sections)
    if (s.name.rfind("set ", 0) == 0 && !ReadSet(ctx, s, &sets[s.name.substr(4)])) return false;
  const Section* gem = src.Find("gem");
  const Section* types = src.Find("types");
  if (!gem || !types) return ctx.Fail("blocks.txt needs [gem] and [types]");
  const std::vector<std::string> gemRows = gem->Lines("rows");

  std::ostringstream csv;
  csv << "type,name,FrameDuration,FrameOffsetX,FrameOffsetY,picture size,Solid\n";
  csv << "one row per frame; a line starting with a slash begins the next type\n";
  int expected = 0;
  for (const std::string& line : types->Lines("rows")) {
    std::vector<std::string> w = SplitWords(line);
    if (w.size() < 6) return ctx.Fail("blocks.txt: short type row '" + line + "'");
    int type = std::atoi(w[0].c_str());
    // The number must match the row's position, so a missing, doubled or misplaced row is reported
    // here.
    if (type != expected) return ctx.Fail("blocks.txt: types must run 0, 1, 2, ... without gaps");
    ++expected;
    const std::string& name = w[1];
    int cw = std::atoi(w[2].c_str()), chh = std::atoi(w[3].c_str());
    int solid = std::atoi(w[4].c_str());
    const std::string& recipe = w[5];
    TerrainSet* set = nullptr;
    if (w.size() > 6) {
      auto it = sets.find(w[6]);
      if (it == sets.end())
        return ctx.Fail("blocks.txt: type " + w[0] + " names unknown set " + w[6]);
      set = &it->second;
    }
    // Art pixels: a cell is 8 screen pixels, an art pixel 2.
    int aw = cw * 8 / ArtScale, ah = chh * 8 / ArtScale;
    // Called in the middle of the recipe chain: the branches above it work without a set, and
    // those below dereference it. A new recipe that uses a set has to go below this test.
    auto needSet = [&]() {
      if (!set) ctx.Fail("blocks.txt: type " + w[0] + " (" + recipe + ") needs a set");
      return set != nullptr;
    };
    // Derived from the type, so two tuft types of one set grow differently, yet a type looks the
    // same on each build. Type 3 gives 24757.
    std::uint32_t seed = 1000u + static_cast<std::uint32_t>(type) * 7919u;
    Piece piece;
    if (recipe == "wallpaper") {
      piece = Wallpaper(ctx.Pal("screen"));
    } else if (recipe == "slippery") {
      piece = Slippery(ctx);
    } else if (recipe == "dark") {
      piece = Dark();
    } else if (!needSet()) {
      return false;
    } else if (set->crust.empty() && (recipe == "top" || recipe == "topleft" ||
                                      recipe == "topright" || recipe.rfind("ledge", 0) == 0)) {
      return ctx.Fail("blocks.txt: set " + set->name + " has no crust for its surface pieces");
    } else if (recipe == "top") {
      piece = Still(TopPiece(*set, aw, ah), TipRows);
    } else if (recipe == "fill") {
      // The same seed as in TopPiece, so a fill block of the same size continues the rock of the
      // surface block above it.
      piece = Still(FillTexture(*set, aw, ah, set->seed));
    } else if (recipe == "topleft" || recipe == "topright") {
      Image img = TopPiece(*set, aw, ah);
      CapSide(img, *set, recipe == "topleft", TipRows, false);
      piece = Still(img, TipRows);
    } else if (recipe == "under") {
      Image img = FillTexture(*set, aw, ah, set->seed);
      Underside(img, *set, seed);
      piece = Still(img);
    } else if (recipe == "ledge" || recipe == "ledgeleft" || recipe == "ledgeright") {
      Image img = LedgePiece(*set, aw, ah);
      if (recipe != "ledge") CapSide(img, *set, recipe == "ledgeleft", TipRows, true);
      piece = Still(img, TipRows);
    } else if (recipe == "wall") {
      piece = Still(WallPiece(*set, aw, ah));
    } else if (recipe == "gem") {
      piece = GemPiece(ctx, *set, gemRows);
    } else if (recipe == "tuft") {
      piece = TuftPiece(*set, seed);
    } else if (recipe == "spire") {
      piece = SpirePiece(*set, seed);
    } else if (recipe == "conveyor") {
      piece = Conveyor(set->pal);
    } else if (recipe == "bridge") {
      piece = Bridge(set->pal);
    } else if (recipe == "lamp") {
      piece = Lamp(set->pal);
    } else if (recipe == "installed" || recipe == "shyawake") {
      piece = CrystalBlock(*set, 4);
    } else if (recipe == "shy") {
      piece = Shy(set->pal);
    } else if (recipe == "grate") {
      piece = Grate(set->pal);
    } else if (recipe == "chain") {
      piece = Chain(set->pal);
    } else if (recipe == "boulder") {
      piece = Boulder(*set);
    } else if (recipe == "sign") {
      piece = Sign(set->pal);
    } else if (recipe == "watertop" || recipe == "water") {
      piece = Water(set->pal, recipe == "watertop");
    } else if (recipe == "cloud") {
      piece = Cloud(set->pal);
    } else if (recipe == "slab" || recipe == "block") {
      piece = Still(CutStone(set->pal, aw, ah, seed));
    } else if (recipe == "pillar") {
      piece = Pillar(set->pal);
    } else if (recipe == "crate") {
      piece = Crate(set->pal);
    } else {
      return ctx.Fail("blocks.txt: unknown recipe '" + recipe + "'");
    }
    // Recipes return a Piece, not a success flag, so a failure inside one shows up here.
    if (!ctx.error.empty()) return false;
    if (type > 0) csv << "/ " << type << " " << name << "\n";
    for (size_t f = 0; f < piece.frames.size(); ++f) {
      const Image& art = piece.frames[f];
      // Several recipes draw a fixed size whatever the row says, and this catches a mismatch. A
      // bridge is 16 by 4 art pixels, so its row must say 4 by 1 cells.
      if (art.w != aw || art.h != ah + piece.raise)
        return ctx.Fail("block type " + w[0] + " picture is " + std::to_string(art.w) + "x" +
                        std::to_string(art.h) + " art pixels, its cells need " +
                        std::to_string(aw) + "x" + std::to_string(ah));
      Image big = Enlarge(art, ArtScale);
      char path[64];
      // Type 7, frame 2 becomes Block07_02.bmp.
      std::snprintf(path, sizeof path, "img/block/Block%02d_%02d.bmp", type, static_cast<int>(f));
      if (!ctx.Save(path, big)) return false;
      // The raise is converted from art to screen pixels, as the picture was by Enlarge: 2 rows at
      // a scale of 2 give an offset of 4.
      csv << type << "," << name << "," << piece.durations[f] << ",0," << piece.raise * ArtScale
          << "," << big.w << "x" << big.h << "," << solid << "\n";
    }
  }
  // The table sits beside the pictures: the game asks for img/Block/, which finds this folder
  // whatever its letter case, and a second folder spelt differently would hide one of them.
  return ctx.SaveText("img/block/BlockAnime.csv", csv.str());
}

}  // namespace screenart
