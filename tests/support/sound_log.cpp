/*
 * Fills the sound tables with marked handles and turns the kit's log back into text;
 * MarkSoundHandles must run before the sounds, since SoundsHeard subtracts the marks.
 */
#include "support/sound_log.h"

#include "data/asset_catalogue.h"
#include "platform/kit.h"

void MarkSoundHandles() {
  for (int n = 0; n < SeSlots; ++n) SeSounds[n] = SeMark + n;
  for (int n = 0; n < BgmSlots; ++n) BgmSounds[n] = BgmMark + n;
  KitSoundLogClear();
}

std::string SoundsHeard() {
  std::string heard;
  for (int i = 0; i < KitSoundLogCount(); ++i) {
    const KitSoundCall call = KitSoundLogEntry(i);
    if (!heard.empty()) heard += ' ';
    heard += call.start ? '+' : '-';
    // Handle 1016 reads as "se16"; more than 1000 effects would run into the music marks.
    if (call.sound >= SeMark && call.sound < SeMark + SeSlots) {
      heard += "se" + std::to_string(call.sound - SeMark);
    } else if (call.sound >= BgmMark && call.sound < BgmMark + BgmSlots) {
      heard += "bgm" + std::to_string(call.sound - BgmMark);
    } else {
      heard += "?" + std::to_string(call.sound);
    }
    // Stops get no suffix.
    if (!call.start) continue;
    if (call.playMode == 3) heard += ":loop";
    if (call.playMode != 1 && call.playMode != 3) heard += ":mode" + std::to_string(call.playMode);
    if (call.fromStart == 0) heard += ":resume";
  }
  return heard;
}
