// Plans the input scripts of the runs through the screens around the stages. It plays the game
// exactly as orvanta-run does (same start-up, seed and frame loop) and presses each key once the
// game shows what that key is meant for, so the scripts follow the game when its screens or
// levels change. Each script notes the runner options it was planned for and, as "# mark NAME
// FRAME" lines, the frames at which the run reaches each step; the end-to-end test checks the
// state at those frames.
//
//   screens-planner DATA OUT boot             title menu, area select, Bloodstone's Field,
//                                             pause, resume, every try lost, game over, tally,
//                                             back to the area select
//   screens-planner DATA OUT erea N DEFEAT... boss arena N (5..9) whose bosses are beaten on the
//                                             DEFEAT frames: area clear, tally, then the area
//                                             select and the next area started, or after the
//                                             last area the ending and back to the logo
//   screens-planner DATA OUT lost N DEFEAT... as erea, then every try of the next area lost
//                                             with decide going down as the game over begins,
//                                             its tally, back to the area select
//
// Plan them again when the screens, the levels or the actors change; never edit them by hand.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actors/contacts.h"
#include "core/game.h"
#include "data/asset_catalogue.h"
#include "e2e/planned_play.h"
#include "e2e/script_lines.h"
#include "platform/kit.h"
#include "screens/screens.h"
#include "stage/stage_frame.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace {

constexpr int Decide = PadButtonBit(2);  // X: "Install & Decide" with the default binding
constexpr int Jump = PadButtonBit(3);    // C
constexpr int Pause = PadButtonBit(9);   // ESC
constexpr int Shot = PadButtonBit(4);    // A

int Frame = 0;
std::vector<int> DefeatFrames;
std::vector<int> Pads;
std::vector<std::pair<std::string, int>> Marks;

// As the runner's --defeat-boss does it.
void DefeatBosses() {
  for (int slot = 0; slot < ActorSlots; ++slot) {
    const Actor& a = ActorPool[slot];
    if (a.Kind == KindBoss && a.Life > 0) DamageActor(a.Life, slot, 1);
  }
}

void Step(int pad) {
  ++Frame;
  for (int beaten : DefeatFrames) {
    if (beaten == Frame) DefeatBosses();
  }
  KitSetScriptedPad(pad);
  Pads.push_back(pad);
  RunFrame();
}

void Wait(int frames) {
  planned::WaitWith(Step, frames);
}

void Tap(int pad) {
  planned::TapWith(Step, pad);
}

void Mark(const std::string& name) {
  Marks.emplace_back(name, Frame);
  std::fprintf(stderr, "%-14s frame %6d scene %d erea %d lives %d\n", name.c_str(), Frame, Scene,
               Erea, Lives);
}

// Runs `step` until `done` holds; false when it does not within `limit` frames.
bool Until(const std::function<bool()>& done, int limit, const std::function<void()>& step,
           const char* what) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    step();
  }
  if (done()) return true;
  std::fprintf(stderr, "screens-planner: no %s within %d frames (frame %d, scene %d)\n", what,
               limit, Frame, Scene);
  return false;
}

bool PlayerIn() {
  return Scene == SceneStage && ActorPool[0].Kind == KindPlayer && IntroRunning == 0 &&
         PlayerDown == 0;
}

// On to the right, jumping where she stands stuck; she meets what comes. On her first try she
// shoots while `shooting` holds, so the tally has spheres to count; after that she does not
// fight back.
float LastX = 0.0f;
int Stuck = 0;
int RunRightPad(bool shooting) {
  const Actor& p = ActorPool[0];
  const float x = ScrollX + p.Left[0];
  Stuck = x <= LastX + 0.1f ? Stuck + 1 : 0;
  LastX = x;
  const bool jump = Stuck >= 2 && p.JumpCount == 0 && (Pads.empty() || (Pads.back() & Jump) == 0);
  const bool shoot = shooting && Lives == 3 && Frame % 6 == 0;
  return PadRight | (jump ? Jump : 0) | (shoot ? Shot : 0);
}
// The boot run's first try shoots only through the cave's first stretch: the first field is
// gentle enough that a girl who shoots her way on outlives every enemy of the dark and then
// stands stuck where nothing reaches her, and the run is there to see every try lost.
constexpr int BootShotFrames = 450;
int BootFramesRun = 0;
void RunRight() {
  Step(RunRightPad(BootFramesRun++ < BootShotFrames));
}

bool PlanBoot() {
  // Through the logo and the title's demo: decide, every other frame, until the menu shows.
  if (!Until([] { return Scene == SceneTitle && TitleState == TitleMenu; }, 12000,
             [] { Step(Frame % 2 == 0 ? Decide : 0); }, "title menu")) {
    return false;
  }
  Wait(45);
  Mark("titleMenu");
  Tap(Decide);
  if (!Until([] { return Scene == SceneEreaSelect; }, 10, [] { Step(0); }, "area select")) {
    return false;
  }
  Step(0);
  Mark("ereaSelect");
  Wait(40);
  Mark("card");
  Tap(Decide);
  Mark("confirmed");
  if (!Until([] { return Scene == SceneStage; }, 400, [] { Step(0); }, "stage")) return false;
  Mark("stage");
  if (!Until(
          PlayerIn, 2000, [] { Step(0); }, "player"))
    return false;
  for (int i = 0; i < 60; ++i) RunRight();
  Tap(Pause);
  Mark("paused");
  Wait(20);
  Tap(PadDown);
  Wait(10);
  Mark("pauseLine1");
  Tap(PadUp);
  Wait(10);
  Tap(Decide);
  Mark("resumed");
  int lives = Lives;
  if (!Until([] { return Scene == SceneGameOver; }, 40000,
             [&lives] {
               if (PlayerIn()) {
                 RunRight();
               } else {
                 Step(0);
               }
               if (Lives != lives) {
                 lives = Lives;
                 Mark("try" + std::to_string(lives + 1) + "Lost");
               }
             },
             "game over")) {
    return false;
  }
  Step(0);
  Mark("gameOver");
  Wait(30);
  Tap(Decide);
  Mark("revealSkipped");
  if (Scene != SceneGameOver) {
    std::fprintf(stderr, "screens-planner: no spheres to count; the first press left\n");
    return false;
  }
  if (!Until([] { return GameOverFrame > 150 && TallyFinished(); }, 20000, [] { Step(0); },
             "tally")) {
    return false;
  }
  Mark("tallied");
  Wait(60);
  Tap(Decide);
  if (!Until([] { return Scene == SceneEreaSelect; }, 10, [] { Step(0); }, "area select")) {
    return false;
  }
  Mark("backToSelect");
  Wait(40);
  Mark("end");
  return true;
}

// After the last area: the cast, the closing page with the rank, and back to the logo.
bool PlanEnding() {
  Mark("ending");
  if (!Until([] { return EndingFrame >= 1000; }, 1100, [] { Step(0); }, "whole cast")) {
    return false;
  }
  Mark("cast");
  if (!Until([] { return EndingFrame >= 1500; }, 2000, [] { Step(0); }, "closing page")) {
    return false;
  }
  Mark("closingPage");
  if (!Until([] { return EndingFrame > 1801; }, 400, [] { Step(0); }, "end of the ending")) {
    return false;
  }
  Tap(Decide);
  Mark("logo");
  return Scene == SceneLogo;
}

bool PlanArena() {
  if (!Until([] { return Scene == SceneEreaClear; }, DefeatFrames.back() + 2000, [] { Step(0); },
             "area clear")) {
    return false;
  }
  Step(0);
  Mark("ereaClear");
  if (!Until([] { return EreaClearFrame > 150 && TallyFinished(); }, 20000, [] { Step(0); },
             "tally")) {
    return false;
  }
  Mark("tallied");
  Wait(60);
  Tap(Decide);
  if (Scene == SceneEnding) return PlanEnding();
  if (!Until([] { return Scene == SceneEreaSelect; }, 10, [] { Step(0); }, "area select")) {
    return false;
  }
  Mark("backToSelect");
  Wait(20);
  Tap(PadRight);
  Wait(30);
  Mark("nextPortrait");
  Tap(Decide);
  Mark("confirmed");
  Wait(230);
  Mark("stripes");
  if (!Until([] { return Scene == SceneStage; }, 200, [] { Step(0); }, "next stage")) {
    return false;
  }
  Mark("nextStage");
  return true;
}

// After an area clear, the next area is lost try by try. Its tally must have fewer spheres to
// count than the clear left counted, and decide goes down in the frame at whose end the game
// over begins: the screen's first frame reads it as pressed and skips to its frame 90.
bool PlanLostAfterClear() {
  const float leftCounted = TallyCounted;
  int lives = Lives;
  const bool reached = Until([] { return Scene == SceneGameOver; }, 40000,
                             [&] {
                               // She shoots until she has gathered a third of what the clear
                               // counted.
                               int pad =
                                   PlayerIn() ? RunRightPad(SpheresGathered * 3 < leftCounted) : 0;
                               if (Lives == 0 && !PlayerIn()) {
                                 // Her last try is ending: a copy plays the frame on to see whether
                                 // it is the last.
                                 int outcome = 0;
                                 if (planned::Carry(&outcome)) {
                                   Step(pad);
                                   planned::PassOn(Scene == SceneGameOver ? 2 : 3);
                                 }
                                 if (outcome == 2) pad |= Decide;
                               }
                               Step(pad);
                               if (Lives != lives) {
                                 lives = Lives;
                                 if (Scene != SceneGameOver)
                                   Mark("try" + std::to_string(lives + 1) + "Lost");
                               }
                             },
                             "game over");
  if (!reached) return false;
  Mark("lastTryLost");
  if (!(TallyCounted > static_cast<float>(SpheresGathered)) || (Pads.back() & Decide) == 0) {
    std::fprintf(stderr,
                 "screens-planner: the game over does not begin with decide down over a count "
                 "larger than its spheres (%g counted, %d gathered)\n",
                 static_cast<double>(TallyCounted), SpheresGathered);
    return false;
  }
  Step(Decide);
  Mark("gameOver");
  for (int i = 0; i < 10; ++i) Step(Decide);
  if (!Until([] { return GameOverFrame > 150 && TallyFinished(); }, 20000, [] { Step(0); },
             "tally")) {
    return false;
  }
  Mark("gameOverTallied");
  Wait(60);
  Tap(Decide);
  if (!Until([] { return Scene == SceneEreaSelect; }, 10, [] { Step(0); }, "area select")) {
    return false;
  }
  Mark("backFromGameOver");
  return true;
}

void WriteScript(const char* path, const std::string& runner) {
  std::ofstream out(path);
  out << "# orvanta-run --seed 0 " << runner << " --input <this file>\n"
      << "# Planned by screens-planner; plan it again rather than edit it.\n";
  for (const auto& [name, frame] : Marks) out << "# mark " << name << " " << frame << "\n";
  WritePadRuns(out, Pads);
}

}  // namespace

int main(int argc, char** argv) {
  const bool boot = argc == 4 && std::string(argv[3]) == "boot";
  const bool lost = argc >= 6 && std::string(argv[3]) == "lost";
  const bool arena = argc >= 6 && (std::string(argv[3]) == "erea" || lost);
  if (!boot && !arena) {
    std::fprintf(stderr,
                 "usage: screens-planner DATA OUT boot | DATA OUT erea N DEFEAT [DEFEAT...]\n"
                 "       | DATA OUT lost N DEFEAT [DEFEAT...]\n");
    return 2;
  }
  const int erea = arena ? std::atoi(argv[4]) : 0;
  std::string runner;
  for (int i = 5; arena && i < argc; ++i) {
    DefeatFrames.push_back(std::atoi(argv[i]));
    if (DefeatFrames.back() < 1) return 2;
    runner += " --defeat-boss " + std::to_string(DefeatFrames.back());
  }
  if (arena && (erea < 5 || erea > 9)) {
    std::fprintf(stderr, "screens-planner: the runs start in a boss arena, 5..9\n");
    return 2;
  }
  const std::string out = std::filesystem::absolute(argv[2]).string();
  const std::string folder = planned::PrivateDataFolder(argv[1]);
  if (folder.empty() || chdir(folder.c_str()) != 0) return 2;
  KitSetOffscreen(true);
  KitSeedRandom(0);
  if (!StartUp()) return 1;
  if (arena) {
    LoadAllSounds();
    StartEreaDirect(erea, 0);
    runner = "--erea " + std::to_string(erea) + runner;
  }
  PumpWindowMessages();
  const bool planned =
      boot ? PlanBoot() : PlanArena() && (!lost || (Scene == SceneStage && PlanLostAfterClear()));
  KitShutdown();
  std::filesystem::remove_all(folder);
  if (!planned) return 1;
  WriteScript(out.c_str(), runner);
  std::fprintf(stderr, "%d frames\n", Frame);
  return 0;
}
