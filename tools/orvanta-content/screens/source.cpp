/*
 * Reads the line-based text sources into sections and turns their values into colours, palettes
 * and pixel maps. LoadSource makes one pass with a single piece of state, the block now being
 * filled. Values stay in file order and lookups take the first match, so an earlier key or section
 * hides a later one of the same name. The readers return false on bad input and may leave their
 * output partly filled.
 */
#include "screens/source.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace screenart {

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

bool Section::Has(const std::string& key) const {
  for (auto& kv : values)
    if (kv.first == key) return true;
  return false;
}

std::string Section::Get(const std::string& key, const std::string& fallback) const {
  for (auto& kv : values)
    if (kv.first == key) return kv.second;
  return fallback;
}

// A missing or empty value gives the fallback, but text without a leading number gives 0, and
// "12px" gives 12.
int Section::GetInt(const std::string& key, int fallback) const {
  std::string v = Get(key);
  if (v.empty()) return fallback;
  return std::atoi(v.c_str());
}

std::vector<std::string> Section::Lines(const std::string& key) const {
  auto it = blocks.find(key);
  return it == blocks.end() ? std::vector<std::string>{} : it->second;
}

// The pointer leads into the sections vector, so it holds only while that vector is neither
// changed nor destroyed.
const Section* SourceFile::Find(const std::string& name) const {
  for (auto& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}

bool LoadSource(const std::string& path, SourceFile* out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  out->path = path;
  out->sections.clear();
  std::string raw;
  int lineNo = 0;
  std::vector<std::string>* block = nullptr;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = Trim(raw);
    if (block) {
      // Inside a block a line starting with '#' or holding '=' is still a row. The line that ends
      // the block goes on to the normal handling below, so a '[' line also opens its section.
      if (!line.empty() && line[0] != '[') {
        block->push_back(line);
        continue;
      }
      // Cleared before a new section is added, because growing the vector could leave this pointer
      // dangling.
      block = nullptr;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') {
        *error = path + ":" + std::to_string(lineNo) + ": unclosed section name";
        return false;
      }
      Section s;
      s.name = Trim(line.substr(1, line.size() - 2));
      s.line = lineNo;
      out->sections.push_back(s);
      continue;
    }
    if (out->sections.empty()) {
      *error = path + ":" + std::to_string(lineNo) + ": line outside a section";
      return false;
    }
    Section& s = out->sections.back();
    size_t eq = line.find('=');
    // With an '=' present the line is a pair even if it ends in ':', so "title = Next:" is a
    // value.
    if (eq == std::string::npos && line.back() == ':') {
      block = &s.blocks[Trim(line.substr(0, line.size() - 1))];
      continue;
    }
    if (eq == std::string::npos) {
      *error = path + ":" + std::to_string(lineNo) + ": expected key = value";
      return false;
    }
    // Splits at the first '=', so "a = b = c" gives key "a" and value "b = c".
    s.values.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return true;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

bool ParseColor(const std::string& text, std::uint32_t* color) {
  std::string t = text;
  if (!t.empty() && t[0] == '#') t = t.substr(1);
  if (t.size() != 6) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(t.c_str(), &end, 16);
  // Refuses input where parsing stopped early, such as "12g456". On success the alpha byte is set
  // to full, so "#ff8000" becomes 0xFFFF8000.
  if (*end != '\0') return false;
  *color = 0xFF000000u | static_cast<std::uint32_t>(v);
  return true;
}

std::uint32_t Palette::operator[](char letter) const {
  auto it = colors.find(letter);
  return it == colors.end() ? KeyGreen : it->second;
}

bool ReadPalette(const Section& section, Palette* out, std::string* error) {
  out->colors.clear();
  for (auto& kv : section.values) {
    std::uint32_t c = 0;
    if (kv.first.size() != 1 || !ParseColor(kv.second, &c)) {
      *error = "palette " + section.name + ": bad entry '" + kv.first + " = " + kv.second + "'";
      return false;
    }
    // A letter given twice keeps its last colour, unlike Section::Get, which returns the first
    // value.
    out->colors[kv.first[0]] = c;
  }
  return true;
}

bool ReadPixelMap(const std::vector<std::string>& rows, const Palette& palette, Image* out,
                  std::string* error) {
  if (rows.empty()) {
    *error = "empty pixel map";
    return false;
  }
  int w = static_cast<int>(rows[0].size());
  *out = Image(w, static_cast<int>(rows.size()));
  for (size_t y = 0; y < rows.size(); ++y) {
    if (static_cast<int>(rows[y].size()) != w) {
      *error = "pixel map row " + std::to_string(y) + " is " + std::to_string(rows[y].size()) +
               " wide, expected " + std::to_string(w);
      return false;
    }
    for (int x = 0; x < w; ++x) {
      char c = rows[y][x];
      if (c == '.') continue;
      // Checked here because the palette's own lookup would quietly return KeyGreen for an unknown
      // letter.
      if (!palette.colors.count(c)) {
        *error = std::string("pixel map uses '") + c + "', which the palette does not name";
        return false;
      }
      out->Set(x, static_cast<int>(y), palette[c]);
    }
  }
  return true;
}

}  // namespace screenart
