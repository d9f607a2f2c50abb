/*
 * Reads a track line by line into instruments and a flat list of notes timed in ticks. ParseLine
 * picks the handler by the first word; voice and beat lines have their $ definitions expanded and
 * are then played through a VoiceReader, which appends notes at that voice's own position. Voice
 * state is kept in the Parser, so a later line of the same voice carries on where the last one
 * stopped. Instruments, hits and definitions must stand above the lines that use them. The first
 * error ends the parse, and the checks on the whole track run after the last line.
 */
#include "audio/score.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "audio/params.h"

namespace {

constexpr size_t MaxNotes = 200000;
constexpr std::int64_t MaxTicks = 20 * 400 * 480;  // 20 minutes at the fastest tempo
constexpr double MaxSeconds = 600;

// What one letter of a beat line plays; the pitch is fixed here and ignores the voice's octave and
// transpose.
struct Hit {
  int instrument = 0;
  double pitch = 60;
};

// Everything a voice remembers between commands and lines. Repeats do not restore it, so "[c>]3"
// from octave 4 plays octaves 4, 5 and 6 and leaves the voice in 7.
struct VoiceState {
  std::string name;
  std::int64_t tick = 0;
  int octave = 4;
  int length = 480;
  int velocity = 12;  // 0..15
  int gate = 8;       // eighths of the note that are held
  int transpose = 0;
  int instrument = -1;
};

struct Parser {
  Score* score = nullptr;
  std::map<std::string, std::string> defs;
  std::map<char, Hit> hits;
  std::map<std::string, VoiceState> voices;
  std::vector<std::string> voiceOrder;
  std::string error;

  // Returns false so that callers can fail in one statement; the first message is kept because it
  // is the closest to the cause.
  bool Fail(const std::string& message) {
    if (error.empty()) error = message;
    return false;
  }
  int FindInstrument(const std::string& name) const {
    for (size_t i = 0; i < score->instruments.size(); ++i) {
      if (score->instruments[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
  // Creates the voice on first use and notes the order of appearance, which decides the voice an
  // unequal loop is blamed on. The reference stays valid while other voices are added, as std::map
  // does not move its elements.
  VoiceState& Voice(const std::string& name) {
    if (!voices.count(name)) {
      voiceOrder.push_back(name);
      voices[name].name = name;
    }
    return voices[name];
  }
};

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Replaces every $NAME by its definition, nested definitions included.
bool Expand(Parser& p, const std::string& text, int depth, std::string* out) {
  // The line itself is depth 0, so a chain of 16 definitions still expands; one that uses itself
  // is stopped here instead of recursing without end.
  if (depth > 16) return p.Fail("definitions nest too deep (a definition uses itself?)");
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      *out += text[i];
      continue;
    }
    // The name is the longest run of name characters, so "$A4" looks up A4. The blanks put around
    // the inserted text keep it from joining its neighbours: with A defined as 4, "c$A" does not
    // become "c4".
    size_t end = i + 1;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    std::string name = text.substr(i + 1, end - i - 1);
    auto it = p.defs.find(name);
    if (it == p.defs.end()) return p.Fail("unknown definition $" + name);
    *out += ' ';
    if (!Expand(p, it->second, depth + 1, out)) return false;
    *out += ' ';
    // The loop's ++i then lands on the first character after the name.
    i = end - 1;
  }
  return true;
}

// Reads the voice language of one line. `grid` > 0 switches to drum steps of that note value.
class VoiceReader {
 public:
  VoiceReader(Parser& p, VoiceState& v, const std::string& text, int grid)
      : p_(p), v_(v), s_(text), grid_(grid) {}

  bool Run() { return Sequence(0, s_.size()); }

 private:
  Parser& p_;
  VoiceState& v_;
  std::string s_;
  int grid_;

  bool Fail(const std::string& message) { return p_.Fail("voice " + v_.name + ": " + message); }

  // When there are no digits, the position goes back to the start, even past a lone sign, so
  // callers can treat the number as absent and read on.
  bool ReadInt(size_t* i, size_t end, int* out, bool allowSign) {
    size_t start = *i;
    if (allowSign && *i < end && (s_[*i] == '-' || s_[*i] == '+')) ++*i;
    size_t digits = *i;
    while (*i < end && std::isdigit(static_cast<unsigned char>(s_[*i]))) ++*i;
    if (*i == digits) {
      *i = start;
      return false;
    }
    *out = std::atoi(s_.substr(start, *i - start).c_str());
    return true;
  }

  // A note value such as 8 or 4. (dotted); `fallback` when no number follows.
  bool ReadLength(size_t* i, size_t end, int fallback, int* ticks) {
    int value = 0;
    if (!ReadInt(i, end, &value, false)) {
      *ticks = fallback;
    } else {
      // Ticks must come out whole: 8 gives 240 and 3 gives 640, while 7 would leave a remainder
      // and is refused.
      if (value < 1 || value > TicksPerWhole || TicksPerWhole % value != 0)
        return Fail("note value " + std::to_string(value) + " does not divide a whole note");
      *ticks = TicksPerWhole / value;
    }
    // Each dot adds half of the previous addition: "4." is 480 + 240 = 720 ticks and "4.." is 840.
    // Dots also work on the fallback length, so after "l8" a plain "c." lasts 360.
    int add = *ticks;
    while (*i < end && s_[*i] == '.') {
      add /= 2;
      *ticks += add;
      ++*i;
    }
    return true;
  }

  // A runaway repeat must end in an error, not in an endless render.
  bool Emit(double pitch, std::int64_t ticks, double velocity, int instrument) {
    if (p_.score->notes.size() >= MaxNotes || v_.tick > MaxTicks)
      return Fail("the track is too long");
    // The voice's tick is left alone here; callers advance it afterwards, which lets a chord emit
    // several notes at one start.
    NoteEvent n;
    n.start = v_.tick;
    // With q6 a quarter is held for 480 * 6 / 8 = 360 ticks, while the next note still starts 480
    // later. Very short notes keep at least one tick.
    n.gate = ticks * v_.gate / 8;
    if (n.gate < 1) n.gate = 1;
    n.pitch = pitch;
    n.velocity = velocity;
    n.instrument = instrument;
    p_.score->notes.push_back(n);
    return true;
  }

  // The caller must have checked that the character is a to g, since it indexes the table. Octave
  // 4 makes c (4 + 1) * 12 + 0 = 60, and a 69; the transpose is added last.
  bool ReadPitch(size_t* i, size_t end, int octave, int* pitch) {
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    char c = s_[*i];
    int semis = steps[c - 'a'];
    ++*i;
    while (*i < end && (s_[*i] == '+' || s_[*i] == '#' || s_[*i] == '-')) {
      semis += s_[*i] == '-' ? -1 : 1;
      ++*i;
    }
    *pitch = (octave + 1) * 12 + semis + v_.transpose;
    return true;
  }

  // Finds the ']' that closes the '[' at `open`, and a top-level ':' inside if there is one.
  bool MatchRepeat(size_t open, size_t end, size_t* close, size_t* colon) {
    int depth = 0;
    *colon = std::string::npos;
    for (size_t i = open; i < end; ++i) {
      if (s_[i] == '[') ++depth;
      if (s_[i] == ']' && --depth == 0) {
        *close = i;
        return true;
      }
      // If a repeat has two colons of its own the later one wins, and Sequence then fails on the
      // earlier one inside the first part.
      if (s_[i] == ':' && depth == 1) *colon = i;
    }
    return Fail("'[' without ']'");
  }

  // Plays the text from `begin` up to, not including, `end`. Repeats call it again on their own
  // part of the same text, so state and bar checks run afresh on each pass.
  bool Sequence(size_t begin, size_t end) {
    size_t i = begin;
    while (i < end) {
      char c = s_[i];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
        continue;
      }
      if (c == '|') {
        // Bars are counted from the voice's first tick using the meter now in force; in 3/4 a bar
        // line fits at 1440, 2880 and so on.
        if (v_.tick % p_.score->barTicks != 0)
          return Fail("bar line at " + BarPosition() + " is not on a bar");
        ++i;
        continue;
      }
      if (c == '[') {
        size_t close = 0, colon = 0;
        if (!MatchRepeat(i, end, &close, &colon)) return false;
        size_t after = close + 1;
        // Without a number after ']' the repeat runs twice; ReadInt then leaves `after` where it
        // was.
        int times = 2;
        ReadInt(&after, end, &times, false);
        if (times < 1 || times > 256) return Fail("repeat count out of range");
        for (int t = 0; t < times; ++t) {
          bool last = t == times - 1;
          if (!Sequence(i + 1, colon != std::string::npos ? colon : close)) return false;
          // The part after the colon is skipped on the last pass: "[a:b]3" plays a b a b a.
          if (!last && colon != std::string::npos && !Sequence(colon + 1, close)) return false;
        }
        i = after;
        continue;
      }
      if (c == ']') return Fail("']' without '['");
      if (c == ':') return Fail("':' outside a repeat");
      // Bar lines and repeats were handled above, so they work alike in beat lines and in note
      // lines.
      if (grid_ > 0) {
        if (!GridStep(&i)) return false;
      } else {
        if (!Command(&i, end)) return false;
      }
    }
    return true;
  }

  std::string BarPosition() const {
    std::int64_t bar = v_.tick / p_.score->barTicks;
    std::int64_t rest = v_.tick % p_.score->barTicks;
    return "bar " + std::to_string(bar + 1) + " + " + std::to_string(rest) + " ticks";
  }

  bool GridStep(size_t* i) {
    char c = s_[*i];
    // Exact, because ParseLine accepts only steps that divide a whole note; 16 gives 120 ticks.
    int step = TicksPerWhole / grid_;
    ++*i;
    if (c == '.') {
      v_.tick += step;
      return true;
    }
    // Looked up in lower case, so K plays the hit named k, at full velocity instead of 0.7.
    auto it = p_.hits.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (it == p_.hits.end()) return Fail(std::string("no hit is named '") + c + "'");
    // Capitals are accents.
    bool accent = std::isupper(static_cast<unsigned char>(c));
    if (!Emit(it->second.pitch, step, accent ? 1.0 : 0.7, it->second.instrument)) return false;
    v_.tick += step;
    return true;
  }

  bool Command(size_t* i, size_t end) {
    char c = s_[*i];
    if (c >= 'a' && c <= 'g') {
      if (v_.instrument < 0) return Fail("a note before any @instrument");
      int pitch = 0;
      ReadPitch(i, end, v_.octave, &pitch);
      int ticks = 0;
      if (!ReadLength(i, end, v_.length, &ticks)) return false;
      // A tie lengthens the same note instead of striking a new one: "c4^8" is one note of 720
      // ticks. The '^' must follow directly, as a blank ends the note.
      while (*i < end && s_[*i] == '^') {
        ++*i;
        int more = 0;
        if (!ReadLength(i, end, v_.length, &more)) return false;
        ticks += more;
      }
      if (!Emit(pitch, ticks, v_.velocity / 15.0, v_.instrument)) return false;
      v_.tick += ticks;
      return true;
    }
    if (c == '{') {
      if (v_.instrument < 0) return Fail("a chord before any @instrument");
      size_t close = s_.find('}', *i);
      if (close == std::string::npos || close >= end) return Fail("'{' without '}'");
      std::vector<int> pitches;
      // A copy, so '>' and '<' inside the braces do not change the octave after the chord.
      int octave = v_.octave;
      for (size_t k = *i + 1; k < close;) {
        char d = s_[k];
        if (d >= 'a' && d <= 'g') {
          int pitch = 0;
          ReadPitch(&k, close, octave, &pitch);
          pitches.push_back(pitch);
        } else if (d == '>' || d == '<') {
          octave += d == '>' ? 1 : -1;
          ++k;
        } else if (std::isspace(static_cast<unsigned char>(d))) {
          ++k;
        } else {
          return Fail(std::string("unexpected '") + d + "' in a chord");
        }
      }
      *i = close + 1;
      // One length after the brace serves the whole chord. "{ceg}2" emits three notes at the same
      // tick and then moves on by 960; an empty chord just passes the time, like a rest.
      int ticks = 0;
      if (!ReadLength(i, end, v_.length, &ticks)) return false;
      while (*i < end && s_[*i] == '^') {
        ++*i;
        int more = 0;
        if (!ReadLength(i, end, v_.length, &more)) return false;
        ticks += more;
      }
      for (int pitch : pitches) {
        if (!Emit(pitch, ticks, v_.velocity / 15.0, v_.instrument)) return false;
      }
      v_.tick += ticks;
      return true;
    }
    // Steps over the command letter. Notes and chords returned earlier because they read their
    // first character themselves.
    ++*i;
    int value = 0;
    switch (c) {
      case 'r': {
        int ticks = 0;
        if (!ReadLength(i, end, v_.length, &ticks)) return false;
        v_.tick += ticks;
        // Rests emit no note, so the limit in Emit would not catch a long run of them.
        if (v_.tick > MaxTicks) return Fail("the track is too long");
        return true;
      }
      case '>':
        ++v_.octave;
        return true;
      case '<':
        --v_.octave;
        return true;
      case 'l':
        // ReadLength would quietly accept a missing number and keep the old length, so the digit
        // is demanded first.
        if (!std::isdigit(static_cast<unsigned char>(*i < end ? s_[*i] : ' ')))
          return Fail("'l' needs a note value");
        return ReadLength(i, end, v_.length, &v_.length);
      case 'o':
      case 'v':
      case 'q':
      case 'k':
        // Only the transpose may carry a sign, as in "k-12".
        if (!ReadInt(i, end, &value, c == 'k'))
          return Fail(std::string("'") + c + "' needs a number");
        if (c == 'o') {
          if (value < 0 || value > 9) return Fail("octave out of range");
          v_.octave = value;
        } else if (c == 'v') {
          if (value < 0 || value > 15) return Fail("velocity out of range 0..15");
          v_.velocity = value;
        } else if (c == 'q') {
          if (value < 1 || value > 8) return Fail("gate out of range 1..8");
          v_.gate = value;
        } else {
          if (value < -48 || value > 48) return Fail("transpose out of range -48..48");
          v_.transpose = value;
        }
        return true;
      case '@': {
        // Takes every name character that follows, so a note after the instrument needs a blank:
        // "@leadc" looks for an instrument called leadc.
        size_t start = *i;
        while (*i < end && IsNameChar(s_[*i])) ++*i;
        std::string name = s_.substr(start, *i - start);
        v_.instrument = p_.FindInstrument(name);
        if (v_.instrument < 0) return Fail("unknown instrument @" + name);
        return true;
      }
      default:
        return Fail(std::string("unexpected '") + c + "'");
    }
  }
};

// Missing parameters keep the defaults of Instrument. The instrument is added after all checks
// have passed, and notes refer to it by its index, so the order of the list must not change later.
bool ParseInstrument(Parser& p, const std::vector<std::string>& words) {
  if (words.size() < 3) return p.Fail("inst needs a name and a wave");
  Instrument in;
  in.name = words[1];
  if (p.FindInstrument(in.name) >= 0) return p.Fail("instrument " + in.name + " defined twice");
  if (!ParseWave(words[2].c_str(), &in.wave)) return p.Fail("unknown wave " + words[2]);
  ParamList params;
  std::string message;
  if (!ParseParams(words, 3, &params, &message)) return p.Fail(message);
  in.volume = params.Number("vol", in.volume);
  in.pan = params.Number("pan", in.pan);
  in.duty = params.Number("duty", in.duty);
  in.attack = params.Number("a", in.attack);
  in.decay = params.Number("d", in.decay);
  in.sustain = params.Number("s", in.sustain);
  in.release = params.Number("r", in.release);
  std::vector<double> vib = {0, 0, 0};
  params.Numbers("vib", &vib);
  in.vibRate = vib[0];
  in.vibDepth = vib[1];
  in.vibDelay = vib[2];
  // Seeded with the default time, so "sweep=12" alone sets the depth and keeps 0.05 seconds. The
  // fenv list works the same way.
  std::vector<double> sweep = {0, in.sweepTime};
  params.Numbers("sweep", &sweep);
  in.sweep = sweep[0];
  in.sweepTime = sweep[1];
  in.detune = params.Number("detune", 0);
  in.cutoff = params.Number("cut", 0);
  in.resonance = params.Number("res", 0);
  std::vector<double> fenv = {0, in.filterTime};
  params.Numbers("fenv", &fenv);
  in.filterEnv = fenv[0];
  in.filterTime = fenv[1];
  in.highpass = params.Number("hp", 0);
  std::vector<double> echo = {0, 0, 0};
  params.Numbers("echo", &echo);
  in.echoBeats = echo[0];
  in.echoFeedback = echo[1];
  in.echoMix = echo[2];
  // Must follow the last getter above, or a valid key would be reported as unknown; a new
  // parameter has to be read before this line.
  if (!params.Finish(&message)) return p.Fail("inst " + in.name + ": " + message);
  if (in.duty <= 0 || in.duty >= 1) return p.Fail("inst " + in.name + ": duty must lie in 0..1");
  if (in.resonance < 0 || in.resonance > 0.95)
    return p.Fail("inst " + in.name + ": res must lie in 0..0.95");
  if (in.echoFeedback < 0 || in.echoFeedback > 0.9)
    return p.Fail("inst " + in.name + ": echo feedback must lie in 0..0.9");
  if (in.attack < 0 || in.decay < 0 || in.release < 0 || in.sustain < 0 || in.sustain > 1 ||
      in.attack > 10 || in.decay > 10 || in.release > 10)
    return p.Fail("inst " + in.name + ": envelope out of range");
  // Eight beats at the slowest tempo of 20 make a delay of 24 seconds.
  if (in.echoBeats < 0 || in.echoBeats > 8)
    return p.Fail("inst " + in.name + ": echo out of range");
  p.score->instruments.push_back(in);
  return true;
}

bool ParseLine(Parser& p, const std::string& raw) {
  std::string line = raw.substr(0, raw.find('#'));
  std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return true;
  const std::string& key = words[0];
  if (key == "title") {
    // Taken from the line, not from the words, to keep the spacing inside the title.
    size_t at = line.find("title") + 5;
    size_t first = line.find_first_not_of(" \t", at);
    p.score->title = first == std::string::npos ? "" : line.substr(first);
    while (!p.score->title.empty() &&
           std::isspace(static_cast<unsigned char>(p.score->title.back())))
      p.score->title.pop_back();
    return true;
  }
  // Both apply to the whole track wherever they stand; a later line replaces an earlier one.
  if (key == "tempo" || key == "gain") {
    if (words.size() != 2) return p.Fail(key + " needs one number");
    char* end = nullptr;
    double v = std::strtod(words[1].c_str(), &end);
    if (*end != '\0') return p.Fail(key + " needs one number");
    if (key == "tempo") {
      if (v < 20 || v > 400) return p.Fail("tempo out of range 20..400");
      p.score->tempo = v;
    } else {
      p.score->gainDb = v;
    }
    return true;
  }
  if (key == "meter") {
    int num = 0, den = 0;
    if (words.size() != 2 || std::sscanf(words[1].c_str(), "%d/%d", &num, &den) != 2 || num < 1 ||
        den < 1 || TicksPerWhole % den != 0)
      return p.Fail("meter needs N/D, as in 4/4");
    // 3/4 gives 3 * 1920 / 4 = 1440 ticks, and so does 6/8.
    p.score->barTicks = num * TicksPerWhole / den;
    return true;
  }
  if (key == "loop") {
    if (words.size() != 2 || (words[1] != "yes" && words[1] != "no"))
      return p.Fail("loop needs yes or no");
    p.score->loop = words[1] == "yes";
    return true;
  }
  if (key == "inst") return ParseInstrument(p, words);
  if (key == "hit") {
    // Lower case is required because a capital in a beat line means an accent on the same letter.
    if (words.size() != 4 || words[1].size() != 1 ||
        !std::islower(static_cast<unsigned char>(words[1][0])))
      return p.Fail("hit needs a lower-case letter, an instrument and a pitch");
    Hit hit;
    hit.instrument = p.FindInstrument(words[2]);
    if (hit.instrument < 0) return p.Fail("unknown instrument " + words[2]);
    hit.pitch = std::atof(words[3].c_str());
    if (hit.pitch < 0 || hit.pitch > 140) return p.Fail("hit pitch out of range 0..140");
    p.hits[words[1][0]] = hit;
    return true;
  }
  if (key == "def") {
    size_t eq = line.find('=');
    // The '=' must be a word of its own, so "def A=c" is refused; nothing after it defines an
    // empty text.
    if (words.size() < 3 || words[2] != "=" || eq == std::string::npos)
      return p.Fail("def needs NAME = notes");
    for (char c : words[1]) {
      if (!IsNameChar(c)) return p.Fail("bad definition name " + words[1]);
    }
    // Stored unexpanded: names inside it are looked up when a voice line uses it. Redefining a
    // name affects later lines only.
    p.defs[words[1]] = line.substr(eq + 1);
    return true;
  }
  int grid = 0;
  std::string voiceName;
  size_t colon = line.find(':');
  if (key == "beat") {
    if (words.size() < 3 || colon == std::string::npos)
      return p.Fail("beat needs VOICE STEP: steps");
    voiceName = words[1];
    // atoi stops at the colon in "16:" and gives 0 for text that is no number, which the next test
    // refuses.
    grid = std::atoi(words[2].c_str());
    if (grid < 1 || TicksPerWhole % grid != 0) return p.Fail("bad beat step " + words[2]);
  } else {
    if (colon == std::string::npos) return p.Fail("unknown line starting with " + key);
    voiceName = line.substr(0, colon);
    size_t a = voiceName.find_first_not_of(" \t");
    voiceName = a == std::string::npos ? "" : voiceName.substr(a);
    // Blanks fail this test too, so the colon must follow the voice name directly.
    for (char c : voiceName) {
      if (!IsNameChar(c)) return p.Fail("unknown line starting with " + key);
    }
    if (voiceName.empty()) return p.Fail("a voice line needs a name before ':'");
  }
  std::string expanded;
  // Only the first colon of the line separates the name; later ones belong to repeats.
  if (!Expand(p, line.substr(colon + 1), 0, &expanded)) return false;
  return VoiceReader(p, p.Voice(voiceName), expanded, grid).Run();
}

}  // namespace

// Clears `score` first and fills it as lines are read, so after a failure it holds a partial track
// and should not be used.
bool ParseScore(const std::string& text, Score* score, std::string* error) {
  *score = Score{};
  Parser p;
  p.score = score;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!ParseLine(p, line)) {
      *error = "line " + std::to_string(number) + ": " + p.error;
      return false;
    }
  }
  // The longest voice sets the length, rests at its end included.
  for (const std::string& name : p.voiceOrder) {
    score->lengthTicks = std::max(score->lengthTicks, p.voices[name].tick);
  }
  // Tested after the last line because the tempo may be set anywhere. At 120 a tick is 1/960
  // second, so the limit is 576000 ticks, or 300 bars of 4/4.
  if (score->lengthTicks * SecondsPerTick(*score) > MaxSeconds) {
    *error = "the track is longer than ten minutes";
    return false;
  }
  if (score->notes.empty()) {
    *error = "the track has no notes";
    return false;
  }
  if (score->loop) {
    for (const std::string& name : p.voiceOrder) {
      const VoiceState& v = p.voices[name];
      // A shorter voice would fall silent before the loop comes round. A voice that was named but
      // never played counts as 0 ticks and fails here too.
      if (v.tick != score->lengthTicks) {
        *error = "voice " + name + " is " + std::to_string(v.tick) + " ticks long, the loop " +
                 std::to_string(score->lengthTicks);
        return false;
      }
    }
    if (score->lengthTicks % score->barTicks != 0) {
      *error = "the loop does not end on a bar";
      return false;
    }
  }
  return true;
}

double SecondsPerTick(const Score& score) {
  // 480 is the number of ticks in a quarter note, the unit in which the tempo counts.
  return 60.0 / score.tempo / 480.0;
}
