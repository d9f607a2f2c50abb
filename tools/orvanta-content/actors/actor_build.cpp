/*
 * Turns the .spr sources under the actors folder into image files and, for actors, an animation
 * table in text form. BuildActorArt collects the sources, has sprite::LoadSprite draw them, and
 * then takes one of two paths: a standalone picture becomes a single image, while an actor becomes
 * an image per frame plus the table that TableText formats and WriteText stores. The first error
 * ends the run, and what was written before it stays on disk.
 */
#include "actors/actor_build.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "actors/sprite_source.h"
#include "common/catalogue.h"

namespace fs = std::filesystem;

namespace {

// Rows in the column order the game reads: columns 0 and 1 (animation and frame numbers)
// and 14 to 18 are ignored by the game; they carry the frame's numbers and picture size for
// whoever edits the file. Each animation ends with a "/" line.
std::string TableText(const sprite::Sprite& s) {
  std::ostringstream out;
  out << "anime,frame,duration,offsetX,offsetY,width,height,speed,speedY,life,hurts,"
         "vulnerable,gravity,terrain,imageW,imageH,,,\n";
  out << ActorKindName(ActorKindByName(s.kind)) << " " << s.subType << ": " << s.name
      << ",,,,,,,,,,,,,,,,,,\n";
  // The lowest number not yet closed by a "/" line. With animations 0 and 3 it is 1 after the
  // first, so 1 and 2 get their own lines before 3 starts. This needs the animations in rising
  // order, which LoadSprite provides.
  int next = 0;
  for (const sprite::Anim& a : s.anims) {
    // An animation number that the source skips stays empty: a "/" line with no rows.
    for (; next < a.number; ++next) out << "/ " << next << " unused\n";
    for (size_t f = 0; f < a.frames.size(); ++f) {
      const sprite::FrameRow& r = a.frames[f].row;
      out << a.number << ',' << f << ',' << r.duration << ',' << r.offsetX << ',' << r.offsetY
          << ',' << r.width << ',' << r.height << ',' << r.speed << ',' << r.speedY << ',' << r.life
          << ',' << r.hurts << ',' << r.vulnerable << ',' << r.gravity << ',' << r.terrain << ','
          << a.frames[f].image.w << ',' << a.frames[f].image.h << ",0,0,0\n";
    }
    out << "/ " << a.number << ' ' << a.title << '\n';
    next = a.number + 1;
  }
  return out.str();
}

bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // Binary mode keeps the "\n" line ends as they are on Windows too.
  std::ofstream out(path, std::ios::binary);
  out << text;
  // A failed open also leaves the stream in a failed state, so a folder that could not be created
  // is reported here although ec is not looked at.
  if (!out) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool BuildActorArt(const std::string& contentDir, const std::string& outDir, std::string* error) {
  fs::path root = fs::path(contentDir) / "actors";
  std::vector<fs::path> sources;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); ++it)
    if (it->is_regular_file() && it->path().extension() == ".spr") sources.push_back(it->path());
  if (ec || sources.empty()) {
    *error = "no actor sources under " + root.string();
    return false;
  }
  // Directory iteration has no defined order. Sorting makes the first error, and which of two
  // clashing sources gets the blame, the same on every run.
  std::sort(sources.begin(), sources.end());

  std::map<std::pair<int, int>, std::string> seen;
  for (const fs::path& source : sources) {
    sprite::Sprite s;
    if (!sprite::LoadSprite(source.string(), &s, error)) return false;
    if (!s.picturePath.empty()) {
      // LoadSprite rejects a sprite without animations and an animation without frames, so both
      // front() calls have an element. Further frames of a picture are not written.
      const Image& image = s.anims.front().frames.front().image;
      if (!WriteImage((fs::path(outDir) / s.picturePath).string(), image)) {
        *error = "cannot write " + s.picturePath;
        return false;
      }
      continue;
    }
    int kind = ActorKindByName(s.kind);
    if (s.subType < 0 || s.subType >= ActorSubTypes) {
      *error = source.string() + ": sub-type out of range";
      return false;
    }
    // Kind and sub-type choose the output paths, so a second source for the same pair would
    // overwrite the first. insert keeps the existing entry, and so it->second names the earlier
    // file.
    auto [it, fresh] = seen.insert({{kind, s.subType}, source.string()});
    if (!fresh) {
      *error = source.string() + ": same actor as " + it->second;
      return false;
    }
    for (const sprite::Anim& a : s.anims) {
      for (size_t f = 0; f < a.frames.size(); ++f) {
        std::string path = AnimeFramePath(kind, s.subType, a.number, int(f));
        if (!WriteImage((fs::path(outDir) / path).string(), a.frames[f].image)) {
          *error = "cannot write " + path;
          return false;
        }
      }
    }
    if (!WriteText(fs::path(outDir) / AnimeTableWritePath(kind, s.subType), TableText(s), error))
      return false;
  }
  return true;
}
