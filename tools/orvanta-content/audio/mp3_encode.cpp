#include "audio/mp3_encode.h"

#include <lame/lame.h>

#include <algorithm>

#include "audio/dsp.h"

bool EncodeMp3(const std::vector<std::int16_t>& pcm, int channels, int kbps,
               std::vector<unsigned char>* mp3, std::string* error) {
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
  int frames = static_cast<int>(pcm.size() / channels);
  mp3->clear();
  int written = 0;
  // Chunks keep LAME's own buffers small; the output is the same as in one call.
  const int chunk = 1152 * 64;
  for (int at = 0; at < frames; at += chunk) {
    int count = std::min(chunk, frames - at);
    // LAME's worst case for a chunk.
    mp3->resize(written + count * 5 / 4 + 7200);
    int n = channels == 2 ? lame_encode_buffer_interleaved(
                                lame, const_cast<short*>(pcm.data() + at * 2), count,
                                mp3->data() + written, static_cast<int>(mp3->size() - written))
                          : lame_encode_buffer(lame, pcm.data() + at, pcm.data() + at, count,
                                               mp3->data() + written,
                                               static_cast<int>(mp3->size() - written));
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
  // The first frame was reserved for the info tag; fill it in now that the totals are known.
  unsigned char tag[2880];
  size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  lame_close(lame);
  if (tagSize == 0 || tagSize > mp3->size()) {
    *error = "LAME wrote no info frame";
    return false;
  }
  std::copy(tag, tag + tagSize, mp3->begin());
  return true;
}
