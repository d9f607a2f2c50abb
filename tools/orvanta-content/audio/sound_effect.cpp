/*
 * Reads a text of named sections into SoundEffect values and turns one such effect into mono
 * samples. ParseEffects goes line by line, hands layer lines to ParseLayer and appends each result
 * to the last section opened, so a section must come before its layers. RenderEffect mixes the
 * layers into one buffer through RenderLayer, adds an optional echo and trims the quiet end. The
 * renderer relies on the ranges ParseLayer enforces, since it divides by frequencies and step
 * times.
 */
#include "audio/sound_effect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "audio/params.h"

namespace {

// Word 0 is the line's keyword and word 1 the wave, so the parameters start at word 2. A key left
// out takes the default from EffectLayer or the one given here.
bool ParseLayer(const std::vector<std::string>& words, EffectLayer* layer, std::string* error) {
  if (words.size() < 2 || !ParseWave(words[1].c_str(), &layer->wave)) {
    *error = "layer needs a wave (pulse, saw, tri, sine, noise)";
    return false;
  }
  ParamList p;
  if (!ParseParams(words, 2, &p, error)) return false;
  p.Range("freq", 440, &layer->freqFrom, &layer->freqTo);
  std::string glide = p.Text("glide", "exp");
  layer->linearGlide = glide == "lin";
  layer->delay = p.Number("delay", 0);
  layer->length = p.Number("len", layer->length);
  layer->attack = p.Number("attack", layer->attack);
  layer->hold = p.Number("hold", 0);
  layer->curve = p.Number("curve", layer->curve);
  p.Range("duty", 0.5, &layer->dutyFrom, &layer->dutyTo);
  std::vector<double> vib = {0, 0};
  p.Numbers("vib", &vib);
  layer->vibRate = vib[0];
  layer->vibDepth = vib[1];
  p.Numbers("steps", &layer->steps);
  layer->stepTime = p.Number("step", layer->stepTime);
  std::vector<double> repeat = {1, layer->repeatTime, layer->repeatDecay};
  p.Numbers("repeat", &repeat);
  layer->repeats = static_cast<int>(repeat[0]);
  layer->repeatTime = repeat[1];
  layer->repeatDecay = repeat[2];
  p.Range("cut", 0, &layer->cutFrom, &layer->cutTo);
  layer->resonance = p.Number("res", 0);
  layer->highpass = p.Number("hp", 0);
  layer->volume = p.Number("vol", layer->volume);
  if (!p.Finish(error)) return false;
  if (glide != "exp" && glide != "lin") {
    *error = "glide must be exp or lin";
    return false;
  }
  // freqTo must be above 0 too, because the exponential glide raises freqTo / freqFrom to a power.
  // The upper limits bound the buffer: with delay 10, 64 repeats 10 s apart and length 10, a layer
  // ends at 10 + 63 * 10 + 10 = 650 seconds.
  bool ok = layer->freqFrom > 0 && layer->freqTo > 0 && layer->length > 0 && layer->length <= 10 &&
            layer->delay >= 0 && layer->delay <= 10 && layer->attack >= 0 && layer->hold >= 0 &&
            layer->curve > 0 && layer->dutyFrom > 0 && layer->dutyFrom < 1 && layer->dutyTo > 0 &&
            layer->dutyTo < 1 && layer->repeats >= 1 && layer->repeats <= 64 &&
            layer->repeatTime > 0 && layer->repeatTime <= 10 && layer->attack <= 10 &&
            layer->hold <= 10 && layer->stepTime > 0 && layer->resonance >= 0 &&
            layer->resonance <= 0.95;
  if (!ok) *error = "a layer value is out of range";
  return ok;
}

// Adds the layer to what is already in out, growing it with zeros where needed, so layers and
// overlapping repeats sum. Attack and hold count within the length and do not extend it.
void RenderLayer(const EffectLayer& layer, unsigned seed, std::vector<float>* out) {
  size_t length = static_cast<size_t>(layer.length * SampleRate);
  // 0.0005 s is about 22 samples, so even attack 0 ramps up and the division by attack below never
  // meets 0.
  double attack = std::max(layer.attack, 0.0005) * SampleRate;
  double hold = layer.hold * SampleRate;
  for (int r = 0; r < layer.repeats; ++r) {
    size_t at = static_cast<size_t>((layer.delay + r * layer.repeatTime) * SampleRate);
    double amp = layer.volume * std::pow(layer.repeatDecay, r);
    if (out->size() < at + length) out->resize(at + length, 0.0f);
    Oscillator osc;
    osc.wave = layer.wave;
    osc.seed = seed + 977u * r;
    Svf low, high;
    if (layer.highpass > 0) high.Tune(layer.highpass, 0);
    for (size_t n = 0; n < length; ++n) {
      double u = static_cast<double>(n) / length;
      double t = static_cast<double>(n) / SampleRate;
      // Halfway from 440 to 880 Hz the linear glide gives 660 Hz and the exponential one about
      // 622, the same musical interval from both ends.
      double hz = layer.linearGlide ? layer.freqFrom + (layer.freqTo - layer.freqFrom) * u
                                    : layer.freqFrom * std::pow(layer.freqTo / layer.freqFrom, u);
      double semis = 0;
      if (!layer.steps.empty()) {
        // With steps 0, 4, 7 and a step time of 0.05, t = 0.12 gives index 2, so 7 semitones; past
        // the end of the list the last step holds.
        size_t index = std::min(layer.steps.size() - 1, static_cast<size_t>(t / layer.stepTime));
        semis += layer.steps[index];
      }
      if (layer.vibDepth != 0) semis += layer.vibDepth * std::sin(2 * Pi * layer.vibRate * t);
      if (semis != 0) hz *= std::exp2(semis / 12.0);
      double duty = layer.dutyFrom + (layer.dutyTo - layer.dutyFrom) * u;
      double level;
      if (n < attack) {
        level = (n + 1) / attack;
      } else if (n < attack + hold) {
        level = 1;
      } else {
        // Runs from 0 to 1 over what is left after attack and hold; halfway, with curve 2, the
        // level is 0.25. The minimum of 1 keeps the divisor positive when attack and hold fill the
        // whole length.
        double fall = (n - attack - hold) / std::max(1.0, length - attack - hold);
        level = std::pow(std::max(0.0, 1.0 - fall), layer.curve);
      }
      double s = osc.Next(hz, duty);
      double lo = 0, hi = 0;
      if (layer.cutFrom > 0) {
        // Retuning every 32 samples follows the sweep with fewer pow and Tune calls; n = 0 is
        // included, so the filter is tuned before its first Step.
        if (n % 32 == 0)
          low.Tune(layer.cutFrom * std::pow(layer.cutTo / layer.cutFrom, u), layer.resonance);
        low.Step(s, &lo, &hi);
        s = lo;
      }
      if (layer.highpass > 0) {
        high.Step(s, &lo, &hi);
        s = hi;
      }
      (*out)[at + n] += static_cast<float>(s * level * amp);
    }
  }
}

}  // namespace

bool ParseEffects(const std::string& text, std::vector<SoundEffect>* effects, std::string* error) {
  effects->clear();
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    std::string message;
    bool ok = true;
    if (words[0].front() == '[') {
      size_t close = line.find(']');
      size_t open = line.find('[');
      if (close == std::string::npos || close < open + 2) {
        ok = false;
        message = "a section needs [name]";
      } else {
        SoundEffect effect;
        effect.name = line.substr(open + 1, close - open - 1);
        // Without a '#', find gives npos and the count stays huge, which substr cuts to the end of
        // the line.
        std::string rest = line.substr(close + 1, line.find('#') - close - 1);
        size_t first = rest.find_first_not_of(" \t");
        effect.description = first == std::string::npos ? "" : rest.substr(first);
        while (!effect.description.empty() &&
               std::isspace(static_cast<unsigned char>(effect.description.back())))
          effect.description.pop_back();
        for (const SoundEffect& other : *effects) {
          if (other.name == effect.name) {
            ok = false;
            message = "effect " + effect.name + " defined twice";
          }
        }
        effects->push_back(effect);
      }
    } else if (effects->empty()) {
      ok = false;
      message = "expected a section [name] first";
    } else if (words[0] == "layer") {
      EffectLayer layer;
      ok = ParseLayer(words, &layer, &message);
      effects->back().layers.push_back(layer);
    } else if (words[0] == "level" || words[0] == "echo") {
      ParamList p;
      p.values[words[0]] = words.size() == 2 ? words[1] : "";
      if (words[0] == "level") {
        effects->back().levelDb = p.Number("level", 0);
      } else {
        std::vector<double> echo = {0, 0, 0};
        p.Numbers("echo", &echo);
        effects->back().echoTime = echo[0];
        effects->back().echoFeedback = echo[1];
        effects->back().echoMix = echo[2];
        if (echo[0] < 0 || echo[0] > 1 || echo[1] < 0 || echo[1] > 0.9)
          p.error = "echo out of range";
      }
      ok = p.Finish(&message);
    } else {
      ok = false;
      message = "unknown line starting with " + words[0];
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": " + message;
      return false;
    }
  }
  // This waits for the end of the text, because a section can gain layers until the next one
  // opens.
  for (const SoundEffect& effect : *effects) {
    if (effect.layers.empty()) {
      *error = "effect " + effect.name + " has no layers";
      return false;
    }
  }
  return true;
}

std::vector<float> RenderEffect(const SoundEffect& effect) {
  std::vector<float> out;
  unsigned seed = 7;
  for (const EffectLayer& layer : effect.layers) RenderLayer(layer, seed += 101, &out);
  if (effect.echoMix > 0 && effect.echoTime > 0) {
    // At least one sample, since delay is the modulus below and a very short echo time would
    // truncate to 0.
    int delay = std::max(1, static_cast<int>(effect.echoTime * SampleRate));
    size_t dry = out.size();
    out.resize(dry + EchoRingSamples(delay, effect.echoFeedback), 0.0f);
    std::vector<float> line(delay, 0.0f);
    for (size_t n = 0; n < out.size(); ++n) {
      float& slot = line[n % delay];
      float wet = slot;
      // The slot takes the dry sample before the wet one is added to out, so the echo goes round
      // only through the feedback. With feedback 0.5 and mix 0.4, a sample of 1 returns as 0.4,
      // 0.2, 0.1.
      slot = static_cast<float>((n < dry ? out[n] : 0.0f) + effect.echoFeedback * wet);
      out[n] += static_cast<float>(wet * effect.echoMix);
    }
  }
  size_t end = out.size();
  while (end > 0 && std::fabs(out[end - 1]) < 1e-5f) --end;
  out.resize(end);
  return out;
}
