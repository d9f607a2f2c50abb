/*
 * Writes the animation, block and slot tables out as one JSON object with an array for each.
 * DumpTablesJson opens the stream and passes it to the three writers in turn; it writes the
 * punctuation between the arrays, and they write what is inside. Each writer walks its whole table
 * and skips unfilled entries, so every entry carries its own indices. The tables are only read, so
 * the output shows whatever loading has been done before the call.
 */
#include "data/table_dump.h"

#include <cmath>
#include <cstdio>

#include "data/anime_tables.h"

namespace {

void WriteFloat(std::FILE* out, float value) {
  // JSON has no infinity; a table that overflowed shows as null.
  if (std::isfinite(value)) {
    // Nine significant digits are enough to read the same float back.
    std::fprintf(out, "%.9g", static_cast<double>(value));
  } else {
    std::fputs("null", out);
  }
}

// Length of the valid UTF-8 sequence at `s`, or 0.
int Utf8Length(const unsigned char* s) {
  // Lead bytes 0x80 to 0xC1 give 0: they are continuation bytes or could only start an overlong
  // form. Bytes from 0xF5 up fall into the three-byte case here and are turned away on the next
  // line.
  int n = s[0] >= 0xF0 && s[0] <= 0xF4 ? 4 : s[0] >= 0xE0 ? 3 : s[0] >= 0xC2 ? 2 : 0;
  if (n == 0 || s[0] >= 0xF5) return 0;
  for (int i = 1; i < n; ++i) {
    // A terminating zero fails this test too, so a sequence cut short by the end of the text is
    // never read past it.
    if ((s[i] & 0xC0) != 0x80) return 0;
  }
  return n;
}

// Names are written as they are; stray bytes that are not UTF-8 (and control characters such
// as the carriage return a Name keeps) are escaped so the file stays valid JSON.
void WriteString(std::FILE* out, const char* text, int limit) {
  std::fputc('"', out);
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  // Stops at the limit as well as at a zero, so a name that fills its whole array needs no
  // terminator.
  for (int i = 0; i < limit && s[i]; ++i) {
    if (s[i] == '"' || s[i] == '\\') {
      std::fprintf(out, "\\%c", s[i]);
    } else if (s[i] < 0x20) {
      std::fprintf(out, "\\u%04x", s[i]);
    } else if (s[i] < 0x80) {
      std::fputc(s[i], out);
    } else if (int n = i + 4 <= limit ? Utf8Length(s + i) : 0) {
      std::fwrite(s + i, 1, n, out);
      // The loop's own step adds the last one.
      i += n - 1;
    } else {
      std::fprintf(out, "\\u%04x", s[i]);
    }
  }
  std::fputc('"', out);
}

void WriteAnime(std::FILE* out) {
  std::fputs("\"anime\": [", out);
  const char* separator = "";
  for (int kind = 0; kind < AnimeKinds; ++kind) {
    for (int sub = 0; sub < AnimeSubTypes; ++sub) {
      for (int anime = 0; anime < AnimeCount; ++anime) {
        const AnimeFrame* frames = AnimeTable[kind][sub][anime];
        // The count is kept in frame 0 only. The stored value is printed as it is while the frames
        // stop at the array's end: a count of 20 shows as 20 with 16 frames listed.
        int count = frames[0].FrameCount;
        if (count <= 0) continue;
        if (count > AnimeFrames) count = AnimeFrames;
        std::fprintf(out,
                     "%s\n  {\"kind\": %d, \"subType\": %d, \"anime\": %d, \"frameCount\": %d, "
                     "\"frames\": [",
                     separator, kind, sub, anime, frames[0].FrameCount);
        // Set only after an entry is written, so skipped ones leave no stray comma.
        separator = ",";
        for (int i = 0; i < count; ++i) {
          const AnimeFrame& f = frames[i];
          std::fprintf(out,
                       "%s{\"FrameDuration\": %d, \"FrameOffsetX\": %d, \"FrameOffsetY\": %d, "
                       "\"FrameWidth\": %d, \"FrameHeight\": %d, \"FrameSpeed\": %d, "
                       "\"FrameSpeedY\": %d, \"FrameLife\": %d, \"FrameHurts\": %d, "
                       "\"FrameVulnerable\": %d, \"FrameGravity\": ",
                       i ? ", " : "", f.FrameDuration, f.FrameOffsetX, f.FrameOffsetY, f.FrameWidth,
                       f.FrameHeight, f.FrameSpeed, f.FrameSpeedY, f.FrameLife, f.FrameHurts,
                       f.FrameVulnerable);
          WriteFloat(out, f.FrameGravity);
          std::fprintf(out, ", \"FrameTerrain\": %d, \"FrameImageW\": %d, \"FrameImageH\": %d}",
                       f.FrameTerrain, f.FrameImageW, f.FrameImageH);
        }
        std::fputs("]}", out);
      }
    }
  }
  std::fputs("]", out);
}

void WriteBlocks(std::FILE* out) {
  std::fputs("\"blocks\": [", out);
  const char* separator = "";
  for (int type = 0; type < BlockTypes; ++type) {
    const BlockFrame* frames = BlockAnimeTable[type];
    int count = frames[0].FrameCount;
    if (count <= 0) continue;
    if (count > BlockFrames) count = BlockFrames;
    std::fprintf(out, "%s\n  {\"type\": %d, \"frameCount\": %d, \"frames\": [", separator, type,
                 frames[0].FrameCount);
    separator = ",";
    for (int i = 0; i < count; ++i) {
      const BlockFrame& f = frames[i];
      std::fprintf(out,
                   "%s{\"FrameDuration\": %d, \"FrameOffsetX\": %d, \"FrameOffsetY\": %d, "
                   "\"Solid\": %d}",
                   i ? ", " : "", f.FrameDuration, f.FrameOffsetX, f.FrameOffsetY, f.Solid);
    }
    std::fputs("]}", out);
  }
  std::fputs("]", out);
}

bool SlotIsSet(const SlotEntry& e) {
  // One non-zero field is enough, even an image handle or highlight size that is not printed, so
  // an entry with an empty name can still be listed.
  return e.Name[0] || e.Equipped || e.HighlightImage || e.Image || e.HighlightW || e.HighlightH ||
         e.CellWidth || e.Usable;
}

void WriteSlots(std::FILE* out) {
  std::fputs("\"slots\": [", out);
  const char* separator = "";
  for (int g = 0; g < SlotGroups; ++g) {
    for (int s = 0; s < SlotsPerGroup; ++s) {
      for (int l = 0; l < SlotLevels; ++l) {
        const SlotEntry& e = SlotTable[g][s][l];
        if (!SlotIsSet(e)) continue;
        std::fprintf(out,
                     "%s\n  {\"group\": %d, \"slot\": %d, \"level\": %d, \"Name\": ", separator, g,
                     s, l);
        separator = ",";
        WriteString(out, e.Name, SlotNameBytes);
        std::fprintf(out, ", \"CellWidth\": %d, \"Equipped\": %d, \"Usable\": %d}", e.CellWidth,
                     e.Equipped, e.Usable);
      }
    }
  }
  std::fputs("]", out);
}

}  // namespace

bool DumpTablesJson(const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) return false;
  std::fputs("{", out);
  WriteAnime(out);
  std::fputs(",\n", out);
  WriteBlocks(out);
  std::fputs(",\n", out);
  WriteSlots(out);
  std::fputs("}\n", out);
  // The error flag must be read while the stream is open. Closing comes first in the return, so it
  // happens even after an error, and it flushes the buffer, where a full disk may first show.
  bool ok = std::ferror(out) == 0;
  return std::fclose(out) == 0 && ok;
}
