// Plans the whole game in one input script: power-on, the logo and the title's demo skipped, the
// main menu, the area select, each of the four fields in the order of the portraits with its boss,
// the area clear and its tally, the fifth portrait once the four are cleared, Aquamarine's Field,
// both forms of the last boss, the ending with its rank saved and back to the logo. It plays the
// real game exactly as orvanta-run does (same start-up, seed and frame loop, a data folder without
// a save file), crosses each field as the route planner does and fights each boss as the boss
// planner does, and notes as "# mark NAME FRAME" lines the frames at which each step is reached;
// the end-to-end test checks the state at those frames.
//
//   whole-game-planner DATA OUT [SEED]
//
// Plan it again when the rules, the levels, the bosses or the screens change; never edit the
// script by hand. It exits with 1 when some stretch found no way on.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/game.h"
#include "e2e/bosses/boss_fight.h"
#include "e2e/levels/field_crossing.h"
#include "e2e/planned_play.h"
#include "e2e/script_lines.h"
#include "platform/kit.h"
#include "screens/screens.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace {

using planned::Frame;
constexpr int Decide = planned::Install;  // X: "Install & Decide"
constexpr int FrameLimit = 200000;

std::vector<std::pair<std::string, int>> Marks;
std::string OutPath;
std::string DataPath;
unsigned Seed = 0;
// The mark this process took the play on from, when it was started at one.
std::string StartMark;

void WriteScript(const std::string& path) {
  std::ofstream out(path);
  out << "# orvanta-run --seed " << Seed << " --input <this file>\n"
      << "# Planned by whole-game-planner; plan it again rather than edit it.\n";
  for (const auto& [name, frame] : Marks) out << "# mark " << name << " " << frame << "\n";
  WritePadRuns(out, planned::Pads);
}

void Step(int pad) {
  planned::PlayFrame(pad);
}

void Wait(int frames) {
  planned::WaitWith(Step, frames);
}

void Tap(int pad) {
  planned::TapWith(Step, pad);
}

// Writes the play so far to `prefix` and becomes a fresh planner that plays it and goes on from
// `mark`, with `stand` (where a fight stood) after the usual arguments.
[[noreturn]] void StartAfresh(const std::string& mark, const std::string& prefix,
                              const std::vector<std::string>& stand = {}) {
  WriteScript(prefix);
  const std::string seed = std::to_string(Seed);
  std::vector<const char*> args = {"whole-game-planner", DataPath.c_str(), OutPath.c_str(),
                                   seed.c_str(),         prefix.c_str(),   mark.c_str(),
                                   "--carried"};
  for (const std::string& value : stand) args.push_back(value.c_str());
  args.push_back(nullptr);
  std::fflush(stderr);
  execv("/proc/self/exe", const_cast<char* const*>(args.data()));
  std::fprintf(stderr, "whole-game-planner: cannot start afresh at %s (frame %d)\n", mark.c_str(),
               Frame);
  planned::PassOn(field::Failed);
}

// The copies that carry the play on form a chain of processes, one more at every choice, and the
// system's cost of each further copy grows with the length of that chain: the first boss, fought
// after a field and the screens before it, was planned at a fifth of the speed of the same fight
// started afresh from its mark. So at the start of every field and arena
// the copy that reached it becomes a fresh planner that plays the script so far and plans on from
// that mark (the same play, searched the same way); its exit tells the copies before it how the
// game went on, as the copy's own would have.
[[noreturn]] void PlanOnAfresh(const std::string& mark) {
  StartAfresh(mark, OutPath + ".from-" + mark);
}

// A fight's chain grows by a copy at every choice, and a long fight makes a chain of thousands
// (the last boss's two forms): long before its end the system's bookkeeping for the chain fills
// the memory. So every boss::LongChain copies the copy that carries the fight on starts afresh as
// well, with where the fight stands on its command line.
[[noreturn]] void FightOnAfresh(const boss::Standing& standing) {
  const std::string mark = "fight" + std::to_string(Erea);
  StartAfresh(mark, OutPath + ".from-" + mark + "-" + std::to_string(Frame),
              {std::to_string(standing.guardLife), std::to_string(standing.hitAccepted ? 1 : 0),
               std::to_string(standing.accepting ? 1 : 0), std::to_string(standing.linesLeft),
               std::to_string(standing.firstFormBeaten)});
}

// Each step reached is written down with the play so far in OUT.partial, so that a plan can be
// taken on from there (see main).
void Mark(const std::string& name) {
  Marks.emplace_back(name, Frame);
  WriteScript(OutPath + ".partial");
  std::fprintf(stderr, "%-16s frame %6d scene %d erea %d lives %d life %d spheres %d\n",
               name.c_str(), Frame, Scene, Erea, Lives, ActorPool[0].Life,
               ActorPool[0].SphereCount);
  if ((name.rfind("field", 0) == 0 || name.rfind("arena", 0) == 0) && name != StartMark) {
    PlanOnAfresh(name);
  }
}

// Waits until `done` holds; a copy that does not get there within `limit` frames gives up.
void Until(const std::function<bool()>& done, int limit, const char* what) {
  for (int i = 0; i < limit && !done(); ++i) Step(0);
  if (done()) return;
  std::fprintf(stderr, "whole-game-planner: no %s within %d frames (frame %d, scene %d)\n", what,
               limit, Frame, Scene);
  planned::PassOn(field::Failed);
}

void Boot() {
  // Through the logo and the title's demo: decide, every other frame, until the menu shows.
  for (int i = 0; i < 12000 && !(Scene == SceneTitle && TitleState == TitleMenu); ++i)
    Step(Frame % 2 == 0 ? Decide : 0);
  Until([] { return Scene == SceneTitle && TitleState == TitleMenu; }, 1, "title menu");
  Wait(45);
  Mark("titleMenu");
  Tap(Decide);
  Until([] { return Scene == SceneEreaSelect; }, 10, "area select");
  Step(0);
}

// From the area select (cursor on the first portrait) into field `area`.
void PickField(int area) {
  Wait(30);
  Mark("select" + std::to_string(area));
  // The portraits stand in a square, 0 1 over 2 3, with the fifth below a row of four once the
  // four fields are cleared.
  if (area == 1) Tap(PadRight);
  if (area == 2 || area == 3 || area == 4) Tap(PadDown);
  if (area == 3) {
    Wait(10);
    Tap(PadRight);
  }
  Wait(30);
  if (EreaCursor != area) {
    std::fprintf(stderr, "whole-game-planner: the cursor is on %d, not %d\n", EreaCursor, area);
    planned::PassOn(field::Failed);
  }
  Tap(Decide);
  Until([area] { return Scene == SceneStage && Erea == area; }, 600, "field");
  Mark("field" + std::to_string(area));
}

bool BossStanding() {
  return Scene == SceneStage && ActorPool[0].Kind == KindPlayer && PlayerDown == 0;
}

// How a copy that fought a boss ends when she lost a try: the fight is started again another way.
constexpr int TryLost = 5;

// How a copy that crossed a field ends when she came through it with her last point of Life:
// the field is crossed again, starting a little later.
constexpr int LowLife = 7;
constexpr int FieldDelays[] = {0, 17, 40};

// Crosses field `area` to its gate. A crossing that leaves her a single point of Life for the
// boss, or that gets stuck, is tried again, started a little later. When no start does better, the
// first that came through with Life 1 is crossed again and kept: a weak start beats none.
void CrossField(int area) {
  int lowStart = -1;
  for (int delay : FieldDelays) {
    int outcome = field::Failed;
    if (planned::Carry(&outcome)) {
      field::CrossField(area, FrameLimit, delay);
      if (ActorPool[0].Life <= 1) planned::PassOn(LowLife);
      return;
    }
    if (outcome != LowLife && outcome != field::Hurt && outcome != field::Cornered &&
        outcome != field::Failed)
      planned::PassOn(outcome);
    if (outcome == LowLife && lowStart < 0) lowStart = delay;
    std::fprintf(stderr, "field %d: the crossing started after %d frames %s\n", area, delay,
                 outcome == LowLife ? "left her Life 1" : "found no way");
  }
  if (lowStart < 0) {
    std::fprintf(stderr, "whole-game-planner: field %d has no way through\n", area);
    planned::PassOn(field::Failed);
  }
  std::fprintf(stderr, "field %d: crossing again after %d frames, keeping Life 1\n", area,
               lowStart);
  field::CrossField(area, FrameLimit, lowStart);
}

// Frames she stands at the start of a fight before she plans it: a fight is chaotic, and one
// started a little later often goes better. The first start that beats the boss without losing
// a try is kept.
constexpr int FightDelays[] = {0, 16, 45};

// One try at the fight: the starts of FightDelays in turn, each searched with backtracking; true
// in the copy that beat the boss. When every start lost, this process plays the try to its end
// with the best plan each time and returns false once the try is lost.
bool TryFight(int arena) {
  for (int delay : FightDelays) {
    int outcome = field::Failed;
    if (planned::Carry(&outcome)) {
      boss::Backtrack = true;
      Wait(delay);
      if (!boss::FightBoss(arena, FrameLimit)) planned::PassOn(TryLost);
      return true;
    }
    // A copy that went on past this fight ends the whole game's play one way or the other; a
    // fight whose every line hurt her, or a hit at the start of the next field before its first
    // choice, counts as this start's loss.
    if (outcome != TryLost && outcome != field::Hurt && outcome != field::Cornered &&
        outcome != boss::Doomed)
      planned::PassOn(outcome);
    std::fprintf(stderr, "arena %d: the start after %d frames lost the try\n", arena, delay);
  }
  boss::Backtrack = false;
  return boss::FightBoss(arena, FrameLimit);
}

void Cleared(int arena);

void BeatBoss(int arena) {
  // A lost try starts the arena again with her Life whole: the fight is searched again.
  while (!TryFight(arena)) {
    if (Scene == SceneGameOver || Frame >= FrameLimit) {
      std::fprintf(stderr, "whole-game-planner: arena %d lost\n", arena);
      planned::PassOn(field::Failed);
    }
    std::fprintf(stderr, "frame %d: a try lost in arena %d\n", Frame, arena);
    Until([arena] { return (BossStanding() && Erea == arena) || Scene == SceneGameOver; }, 2000,
          "restart");
    if (Scene == SceneGameOver) {
      std::fprintf(stderr, "whole-game-planner: arena %d lost\n", arena);
      planned::PassOn(field::Failed);
    }
  }
  Cleared(arena);
}

// The boss beaten: the area clear and its tally, then on to the area select.
void Cleared(int arena) {
  Step(0);
  Mark("cleared" + std::to_string(arena));
  Until([] { return EreaClearFrame > 150 && TallyFinished(); }, 20000, "tally");
  Mark("tallied" + std::to_string(arena));
  Wait(60);
  Tap(Decide);
}

void Ending() {
  Until([] { return Scene == SceneEnding; }, 10, "ending");
  Mark("ending");
  Until([] { return EndingFrame >= 1000; }, 1100, "whole cast");
  Mark("cast");
  Until([] { return EndingFrame >= 1500; }, 2000, "closing page");
  Mark("closingPage");
  Until([] { return EndingFrame > 1801; }, 400, "end of the ending");
  Tap(Decide);
  Until([] { return Scene == SceneLogo; }, 10, "logo");
  Mark("logo");
  Wait(30);
  Mark("end");
}

}  // namespace

int main(int argc, char** argv) {
  // "--carried": started afresh by a copy at a mark (PlanOnAfresh) or in a fight (FightOnAfresh,
  // with where the fight stood after it); the exit is the copy's.
  const bool carried = argc >= 7 && std::string(argv[6]) == "--carried";
  const bool inFight = carried && argc == 12;
  if (argc != 3 && argc != 4 && argc != 6 && !(carried && (argc == 7 || inFight))) {
    std::fprintf(stderr, "usage: whole-game-planner DATA OUT [SEED [FROM MARK]]\n");
    return 2;
  }
  if (carried) planned::ActAsCopy();
  Seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 0;
  OutPath = std::filesystem::absolute(argv[2]).string();
  DataPath = std::filesystem::absolute(argv[1]).string();
  // FROM MARK: the play of an earlier plan (of the same seed) up to one of its "fieldN" or
  // "arenaN" marks is played again as it stands, and the plan goes on from there.
  std::vector<int> prefix;
  std::vector<std::pair<std::string, int>> marks;
  int firstArea = 0;
  bool fromArena = false;
  if (argc >= 6) {
    const std::string mark = argv[5];
    StartMark = mark;
    if (!planned::ReadScript(argv[4], prefix, marks)) return 2;
    int at = -1;
    for (const auto& [name, frame] : marks) {
      if (name == mark) at = frame;
    }
    // A fight taken on afresh plays all of its script, to the frame it stood at.
    if (inFight) at = static_cast<int>(prefix.size());
    fromArena = inFight || mark.rfind("arena", 0) == 0;
    if (at < 0 || (!fromArena && mark.rfind("field", 0) != 0)) {
      std::fprintf(stderr, "whole-game-planner: no field or arena mark %s\n", mark.c_str());
      return 2;
    }
    firstArea = std::atoi(mark.c_str() + 5) - (fromArena ? 5 : 0);
    prefix.resize(static_cast<std::size_t>(at));
    while (!marks.empty() && marks.back().second > at) marks.pop_back();
  }
  boss::Standing standing;
  if (inFight) {
    standing.guardLife = std::atoi(argv[7]);
    standing.hitAccepted = std::atoi(argv[8]) != 0;
    standing.accepting = std::atoi(argv[9]) != 0;
    standing.linesLeft = std::atoi(argv[10]);
    standing.firstFormBeaten = std::atoi(argv[11]);
  }
  boss::OnLongChain = FightOnAfresh;
  const std::string folder = planned::PrivateDataFolder(argv[1]);
  // No sound: the copies must not share a mixer thread, and sound never changes the game.
  setenv("SDL_AUDIODRIVER", "none", 1);
  if (folder.empty() || chdir(folder.c_str()) != 0) return 2;
  KitSetOffscreen(true);
  KitSeedRandom(Seed);
  if (!StartUp()) return 1;
  // Nothing it plays is looked at: the frames run as ever without painting, several times faster.
  KitSetDrawing(false);
  PumpWindowMessages();
  for (int pad : prefix) planned::PlayFrame(pad);
  Marks = marks;

  // The game is played in copies, so that this process can tell how it ended.
  int outcome = field::Failed;
  if (!planned::Carry(&outcome)) {
    std::filesystem::remove_all(folder);
    if (carried) {
      std::filesystem::remove(argv[4]);
      planned::PassOn(outcome);
    }
    std::fprintf(stderr, "%s\n", outcome == field::Through ? "the whole game played" : "no way");
    return outcome == field::Through ? 0 : 1;
  }
  if (prefix.empty()) Boot();
  for (int area = firstArea; area < 5; ++area) {
    const bool resumed = !prefix.empty() && area == firstArea;
    if (!resumed) PickField(area);
    if (!resumed || !fromArena) {
      CrossField(area);
      Mark("arena" + std::to_string(area + 5));
    }
    boss::FirstFormBeaten = 0;
    if (resumed && inFight) {
      // In the copy that carried the fight on, inside its try (see TryFight).
      if (!boss::FightOn(area + 5, FrameLimit, standing)) planned::PassOn(TryLost);
      Cleared(area + 5);
    } else {
      BeatBoss(area + 5);
    }
    if (area == 4 && boss::FirstFormBeaten != 0) {
      Marks.emplace_back("firstForm9", boss::FirstFormBeaten);
    }
    if (area < 4) Until([] { return Scene == SceneEreaSelect; }, 10, "area select");
  }
  Ending();
  WriteScript(OutPath);
  std::fprintf(stderr, "%d frames\n", Frame);
  planned::PassOn(field::Through);
}
