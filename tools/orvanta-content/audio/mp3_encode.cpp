#include "audio/mp3_encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>

#include "audio/dsp.h"

namespace {

// Samples of the loop coded on each side of it; the info frame's 12-bit delay field must
// still hold LAME's own delay plus this.
constexpr int LoopOverlap = 1152;

// The info frame's checksum (CRC-16 with polynomial 0x8005, bits reversed).
unsigned Crc16(const unsigned char* bytes, size_t count) {
  unsigned crc = 0;
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc & 0xFFFF;
}

// Adds `extra` samples to both the delay and the padding recorded in LAME's info frame and
// renews its checksum. False if the frame is not laid out as expected.
bool WidenDelayAndPadding(unsigned char* frame, size_t size, int extra) {
  size_t tag = 0;
  while (tag + 4 <= size && tag < 64 && std::memcmp(frame + tag, "Info", 4) != 0 &&
         std::memcmp(frame + tag, "Xing", 4) != 0)
    ++tag;
  const size_t lame = tag + 120, times = tag + 141, crc = tag + 154;
  if (crc + 2 > size || std::memcmp(frame + lame, "LAME", 4) != 0) return false;
  if (Crc16(frame, crc) != static_cast<unsigned>((frame[crc] << 8) | frame[crc + 1])) return false;
  int delay = (frame[times] << 4) | (frame[times + 1] >> 4);
  int padding = ((frame[times + 1] & 0x0F) << 8) | frame[times + 2];
  delay += extra;
  padding += extra;
  if (delay > 0xFFF || padding > 0xFFF) return false;
  frame[times] = static_cast<unsigned char>(delay >> 4);
  frame[times + 1] = static_cast<unsigned char>(((delay & 0x0F) << 4) | (padding >> 8));
  frame[times + 2] = static_cast<unsigned char>(padding & 0xFF);
  unsigned sum = Crc16(frame, crc);
  frame[crc] = static_cast<unsigned char>(sum >> 8);
  frame[crc + 1] = static_cast<unsigned char>(sum & 0xFF);
  return true;
}

}  // namespace

bool EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int kbps, bool loop,
               std::vector<unsigned char>* mp3, std::string* error) {
  const int frames = static_cast<int>(pcm.size() / channels);
  const int overlap = loop ? std::min(LoopOverlap, frames) : 0;
  std::vector<std::int16_t> input;
  input.reserve(pcm.size() + 2 * overlap * channels);
  input.insert(input.end(), pcm.end() - overlap * channels, pcm.end());
  input.insert(input.end(), pcm.begin(), pcm.end());
  input.insert(input.end(), pcm.begin(), pcm.begin() + overlap * channels);
  const int total = frames + 2 * overlap;

  lame_t lame = lame_init();
  if (!lame) {
    *error = "LAME did not start";
    return false;
  }
  lame_set_in_samplerate(lame, SampleRate);
  lame_set_out_samplerate(lame, SampleRate);
  lame_set_num_channels(lame, channels);
  lame_set_mode(lame, channels == 2 ? JOINT_STEREO : MONO);
  lame_set_brate(lame, kbps);
  lame_set_quality(lame, 5);
  lame_set_bWriteVbrTag(lame, 1);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    *error = "LAME refused the settings";
    return false;
  }
  mp3->clear();
  int written = 0;
  // Chunks keep LAME's own buffers small; the output is the same as in one call.
  const int chunk = 1152 * 64;
  for (int at = 0; at < total; at += chunk) {
    int count = std::min(chunk, total - at);
    // LAME's worst case for a chunk.
    mp3->resize(written + count * 5 / 4 + 7200);
    int room = static_cast<int>(mp3->size() - written);
    int n = channels == 2 ? lame_encode_buffer_interleaved(lame, input.data() + at * 2, count,
                                                           mp3->data() + written, room)
                          : lame_encode_buffer(lame, input.data() + at, input.data() + at, count,
                                               mp3->data() + written, room);
    if (n < 0) {
      lame_close(lame);
      *error = "LAME failed to encode";
      return false;
    }
    written += n;
  }
  mp3->resize(written + 7200);
  int n = lame_encode_flush(lame, mp3->data() + written, static_cast<int>(mp3->size() - written));
  if (n < 0) {
    lame_close(lame);
    *error = "LAME failed to flush";
    return false;
  }
  written += n;
  mp3->resize(written);
  // The first frame was reserved for the info frame; fill it in now that the totals are known.
  unsigned char tag[2880];
  size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  lame_close(lame);
  if (tagSize == 0 || tagSize > mp3->size()) {
    *error = "LAME wrote no info frame";
    return false;
  }
  if (overlap > 0 && !WidenDelayAndPadding(tag, tagSize, overlap)) {
    *error = "LAME's info frame is not laid out as expected";
    return false;
  }
  std::copy(tag, tag + tagSize, mp3->begin());
  return true;
}
