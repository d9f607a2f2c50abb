/*
 * Turns the game's shared state into one JSON object, read from the globals at the moment of the
 * call. StateJson opens the object with the frame number, and the Field and List helpers then
 * append member after member to the same string, with ActorJson supplying an object for each
 * occupied pool slot. The programs register StateJson as ReplaySummaryWriter, so a replay ends
 * with this text, and the web page can ask for it too.
 */
#include "core/state_dump.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "actors/contacts.h"
#include "actors/player.h"
#include "data/save_data.h"
#include "platform/kit.h"
#include "screens/button_config.h"
#include "screens/logo.h"
#include "screens/screen_text.h"
#include "screens/screens.h"
#include "screens/title.h"
#include "state/game_state.h"
#include "state/pad_hold.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"
#include "world/placements.h"

namespace {

// The fewest decimals that read back as the same float (at least one, so it reads as a
// decimal); JSON has no infinities, so those and NaN become null.
std::string Number(float value) {
  // Must come first: a NaN never equals what it reads back as, so it would fall through the loop
  // and print as a bare word that JSON does not allow.
  if (!std::isfinite(value)) return "null";
  char text[64];
  for (int decimals = 1; decimals <= 9; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    // The comparison is made in float, so 0.1f stops at "0.1" although its exact value has more
    // digits. 0.25f fails with one decimal and returns "0.25" on the second pass.
    if (std::strtof(text, nullptr) == value) return text;
  }
  // Reached by values too fine for nine decimals: 1e-12f prints as all zeros above. Nine
  // significant digits are enough to read back any float, and the exponent form is valid JSON.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Starts with a comma, so the object must already hold a member. The name goes out unescaped and
// must be plain text.
void Field(std::string& out, const char* name, int value) {
  out += ", \"";
  out += name;
  out += "\": ";
  out += std::to_string(value);
}

// Reads exactly count values, so the array must hold that many; a count of 0 gives an empty list.
void List(std::string& out, const char* name, const int* values, int count) {
  out += ", \"";
  out += name;
  out += "\": [";
  for (int i = 0; i < count; ++i) out += (i == 0 ? "" : ", ") + std::to_string(values[i]);
  out += "]";
}

void Field(std::string& out, const char* name, float value) {
  out += ", \"";
  out += name;
  out += "\": ";
  out += Number(value);
}

// Texts here are the game's own ASCII captions; quotes and backslashes are escaped all the same.
void Field(std::string& out, const char* name, const std::string& value) {
  out += ", \"";
  out += name;
  out += "\": \"";
  for (char c : value) {
    // The backslash goes in ahead of the character itself, which the next line then appends.
    if (c == '"' || c == '\\') out += '\\';
    // Control characters, line breaks included, are dropped. Without the unsigned cast, bytes from
    // 0x80 up could be negative and be dropped as well.
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  out += "\"";
}

// The slot number is written out because free slots are skipped, so an actor's place in the list
// does not tell its slot. The slot is not range-checked here.
std::string ActorJson(int slot) {
  const Actor& a = ActorPool[slot];
  std::string out = "{\"slot\": " + std::to_string(slot);
  Field(out, "Kind", a.Kind);
  Field(out, "SubType", a.SubType);
  Field(out, "Anime", a.Anime);
  Field(out, "Action", a.Action);
  Field(out, "Left", a.Left[0]);
  Field(out, "Top", a.Top[0]);
  Field(out, "VelX", a.VelX);
  Field(out, "VelY", a.VelY);
  Field(out, "Life", a.Life);
  Field(out, "SphereCount", a.SphereCount);
  Field(out, "JumpCount", a.JumpCount);
  Field(out, "Timer", a.Timer);
  Field(out, "Facing", a.Facing);
  Field(out, "Freeze", a.Freeze);
  Field(out, "Invincible", a.Invincible);
  Field(out, "BlinkTimer", a.BlinkTimer);
  return out + "}";
}

}  // namespace

// The frame number is only echoed; it does not select a past state.
std::string StateJson(int frame) {
  std::string out = "{\"frame\": " + std::to_string(frame);
  Field(out, "scene", Scene);
  Field(out, "erea", Erea);
  Field(out, "scrollX", ScrollX);
  Field(out, "stageLit", StageLit);
  Field(out, "checkpoint", Checkpoint);
  Field(out, "lives", Lives);
  Field(out, "playerDown", PlayerDown);
  Field(out, "clearKind", ClearKind);
  Field(out, "playerLevel", PlayerLevel);
  Field(out, "blockCount", BlockCount);
  Field(out, "frameCounter", FrameCounter);
  Field(out, "stageFrame", StageFrame);
  Field(out, "deathTimer", DeathTimer);
  Field(out, "clearTimer", ClearTimer);
  Field(out, "introRunning", IntroRunning);
  Field(out, "keyFreeze", KeyFreeze);
  Field(out, "gateSpawned", GateSpawned);
  Field(out, "finalBanner", FinalBanner);
  Field(out, "revealSlot", RevealSlot);
  // The power-up gauge: what has been installed and what is on offer.
  out += ", \"slotLevels\": [";
  for (int g = 0; g < GaugeGroups; ++g) out += (g == 0 ? "" : ", ") + std::to_string(SlotLevel[g]);
  out += "]";
  Field(out, "slotCursor", SlotCursor);
  Field(out, "specialLevel", SpecialLevel);
  Field(out, "spheresGathered", SpheresGathered);
  // The front screens: the logo, the title's sub-state and cursor, and what the options and the
  // button configuration edit.
  Field(out, "logoShown", LogoShown);
  Field(out, "titleState", TitleState);
  Field(out, "titleCursor", TitleCursor);
  Field(out, "cursorPulse", CursorPulse);
  Field(out, "demoFrame", DemoFrame);
  Field(out, "menuIdle", MenuIdle);
  Field(out, "optionEditing", OptionEditing);
  Field(out, "optionChoice", OptionChoice);
  Field(out, "musicRoomPlaying", MusicRoomPlaying);
  Field(out, "musicRoomTrack", MusicRoomTrack);
  Field(out, "configArmed", ConfigArmed);
  // The cast settles on the int overload of Field, whatever type the save data uses.
  Field(out, "windowMode", static_cast<int>(SaveData.WindowMode));
  Field(out, "windowed", KitIsWindowed() ? 1 : 0);
  Field(out, "bgmVolume", static_cast<int>(SaveData.BgmVolume));
  Field(out, "seVolume", static_cast<int>(SaveData.SeVolume));
  Field(out, "playerLife", static_cast<int>(SaveData.PlayerLife));
  out += ", \"roleBinding\": [";
  for (int r = 0; r < RoleCount; ++r) out += (r == 0 ? "" : ", ") + std::to_string(RoleBinding[r]);
  out += "]";
  // The keys taken so far, by key number.
  out += ", \"keysTaken\": [";
  // Key 0 may be missing, so the index cannot decide the comma as in the loops above: with keys 2
  // and 5 taken, the flag gives [2, 5].
  bool firstKey = true;
  for (int k = 0; k < KeyCount; ++k) {
    if (KeysTaken[k] == 0) continue;
    out += (firstKey ? "" : ", ") + std::to_string(k);
    firstKey = false;
  }
  out += "]";
  // The screens around the stages: area select, pause, tally, ending.
  Field(out, "ereaCursor", EreaCursor);
  Field(out, "startClock", StartClock);
  Field(out, "stripeFrames", StripeFrames);
  Field(out, "allFourCleared", AllFourCleared);
  List(out, "ereaCleared", EreaCleared, EreaFaces);
  // Beginning with a std::string makes each + join text. The three parts become one value, divided
  // by bars.
  Field(out, "bossCard", std::string(BossCard[0]) + "|" + BossCard[1] + "|" + BossCard[2]);
  Field(out, "paused", Paused);
  Field(out, "pauseCursor", PauseCursor);
  Field(out, "confirmArea", ConfirmArea);
  Field(out, "confirmTitle", ConfirmTitle);
  Field(out, "confirmExit", ConfirmExit);
  Field(out, "ereaClearFrame", EreaClearFrame);
  Field(out, "gameOverFrame", GameOverFrame);
  Field(out, "tallyCounted", TallyCounted);
  Field(out, "levelProgress", LevelProgress);
  Field(out, "tallyFinished", TallyFinished() ? 1 : 0);
  Field(out, "endingFrame", EndingFrame);
  Field(out, "rank", Rank);
  Field(out, "lastRank", static_cast<int>(SaveData.LastRank));
  List(out, "ereaTries", EreaTries, EreaCount);
  List(out, "ereaHits", EreaHits, EreaCount);
  List(out, "ereaFrames", EreaFrames, EreaCount);
  out += ", \"actors\": [";
  bool first = true;
  for (int s = 0; s < ActorSlots; ++s) {
    if (ActorPool[s].Kind == KindFree) continue;
    // One actor per line for reading; WriteReplayTo turns these breaks into spaces, so the summary
    // stays within a single comment line of the replay.
    if (!first) out += ",\n  ";
    first = false;
    out += ActorJson(s);
  }
  return out + "]}\n";
}
