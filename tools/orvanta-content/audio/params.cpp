/*
 * Turns key=value words into a map of text and hands the values out as numbers, sweeps, lists or
 * raw text. ParseParams fills the map, and the getters mark the keys they find as read and keep
 * the first bad value in `error` rather than stopping. Finish has to come after the last getter,
 * since it reports any key not yet marked.
 */
#include "audio/params.h"

#include <cctype>
#include <cstdlib>

namespace {

bool ToNumber(const std::string& text, double* out) {
  // strtod on empty text leaves `end` at the terminator, which would pass the test below as a
  // valid 0.
  if (text.empty()) return false;
  char* end = nullptr;
  *out = std::strtod(text.c_str(), &end);
  // Trailing characters make the number invalid: "0.5x" stops at the x.
  return end && *end == '\0';
}

}  // namespace

double ParamList::Number(const std::string& key, double fallback) {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  read[key] = true;
  double v = fallback;
  if (!ToNumber(it->second, &v) && error.empty())
    error = key + "=" + it->second + " is not a number";
  return v;
}

void ParamList::Range(const std::string& key, double fallback, double* from, double* to) {
  *from = *to = fallback;
  auto it = values.find(key);
  if (it == values.end()) return;
  read[key] = true;
  const std::string& text = it->second;
  size_t arrow = text.find('>');
  // "800>200" gives from 800 and to 200; without an arrow the whole text is read into both ends.
  bool ok = arrow == std::string::npos
                ? ToNumber(text, from) && ToNumber(text, to)
                : ToNumber(text.substr(0, arrow), from) && ToNumber(text.substr(arrow + 1), to);
  if (!ok && error.empty()) error = key + "=" + text + " is not a number or a sweep a>b";
}

void ParamList::Numbers(const std::string& key, std::vector<double>* out) {
  auto it = values.find(key);
  if (it == values.end()) return;
  read[key] = true;
  std::string text = it->second;
  size_t start = 0;
  // `<=` lets a trailing comma produce one more, empty part, so "1," is an error and not a list of
  // one.
  for (size_t i = 0; start <= text.size(); ++i) {
    size_t comma = text.find(',', start);
    std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    double v = 0;
    if (!ToNumber(part, &v)) {
      if (error.empty()) error = key + "=" + text + " is not a list of numbers";
      return;
    }
    if (i < out->size())
      (*out)[i] = v;
    else
      out->push_back(v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

std::string ParamList::Text(const std::string& key, const std::string& fallback) {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  read[key] = true;
  return it->second;
}

bool ParamList::Finish(std::string* message) const {
  if (!error.empty()) {
    *message = error;
    return false;
  }
  // The map is sorted, so the unknown key reported is the first by name, not by position.
  for (const auto& [key, value] : values) {
    if (!read.count(key)) {
      *message = "unknown parameter " + key;
      return false;
    }
  }
  return true;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == '#') break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool ParseParams(const std::vector<std::string>& words, size_t from, ParamList* params,
                 std::string* message) {
  for (size_t i = from; i < words.size(); ++i) {
    size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0) {
      *message = "expected key=value, found " + words[i];
      return false;
    }
    // Splits at the first '=', so a value may contain more of them; a repeated key keeps its last
    // value.
    params->values[words[i].substr(0, eq)] = words[i].substr(eq + 1);
  }
  return true;
}
