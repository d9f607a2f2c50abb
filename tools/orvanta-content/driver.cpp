/*
 * Runs the whole content build in a fixed order and stops at the first step that fails.
 * BuildContent clears the old output, lets the art, level and audio builders fill the output
 * folder, then makes the contact sheet, and last packs the folders if asked. Each step reports
 * through the same `error` string, which must not be null.
 */
#include "driver.h"

#include <filesystem>

#include "actors/actor_build.h"
#include "audio/audio_build.h"
#include "levels/level_build.h"
#include "screens/screen_art.h"
#include "sheet/contact_sheet.h"

#ifdef ORVANTA_HAVE_ARCHIVE_WRITER
#include "archive_writer.h"
#endif

namespace fs = std::filesystem;

namespace {

bool Pack(const std::string& outDir, std::string* error) {
#ifdef ORVANTA_HAVE_ARCHIVE_WRITER
  for (const char* folder : {"img", "sound"}) {
    fs::path dir = fs::path(outDir) / folder;
    std::error_code ec;
    // Makes sure the folder exists before the archive writer is pointed at it, even if no builder
    // created it.
    fs::create_directories(dir, ec);
    std::string why;
    if (!WriteArchive(dir.string(), dir.string() + ".zqa", true, &why)) {
      *error = "cannot pack " + dir.string() + ": " + why;
      return false;
    }
  }
  return true;
#else
  (void)outDir;
  *error = "--pack: this build of orvanta-content has no archive writer (orvanta-pack is missing)";
  return false;
#endif
}

}  // namespace

std::string ContactSheetPath(const std::string& outDir) {
  return (fs::path(outDir) / "contact-sheet.png").string();
}

bool BuildContent(const ContentBuild& build, std::string* error) {
  std::error_code ec;
  fs::create_directories(build.outDir, ec);
  // Stale pictures from an older build would survive in the pack; start each build afresh.
  for (const char* stale : {"img", "sound", "img.zqa", "sound.zqa"}) {
    // The archives go as well, so a build without `pack` does not leave old ones beside new
    // folders.
    fs::remove_all(fs::path(build.outDir) / stale, ec);
  }
  fs::remove(ContactSheetPath(build.outDir), ec);

  if (!BuildActorArt(build.contentDir, build.outDir, error)) return false;
  if (!BuildScreenArt(build.contentDir, build.outDir, error)) return false;
  if (!BuildLevels(build.contentDir, build.outDir, error)) return false;
  if (!BuildAudio(build.contentDir, build.outDir, error, build.musicKbps)) return false;
  // The sheet is given only the output folder, so it has to follow the builders.
  if (!WriteContactSheet(build.outDir, ContactSheetPath(build.outDir), error)) return false;
  // Packing comes last because the archives must hold the finished folders.
  return !build.pack || Pack(build.outDir, error);
}
