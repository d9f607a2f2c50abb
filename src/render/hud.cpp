#include "render/hud.h"

#include <algorithm>

#include "actors/bosses.h"
#include "actors/player.h"
#include "data/anime_tables.h"
#include "data/asset_catalogue.h"
#include "state/game_state.h"
#include "state/stage_globals.h"
#include "world/actor_pool.h"

namespace {

constexpr int BarrierGroup = 4;  // with a barrier slot equipped the sphere bar grows longer
constexpr int SlotsSearched = 7;

// The group's equipped slot: the first of its slots whose level-0 entry is marked, or -1.
int EquippedSlot(int group) {
  for (int s = 0; s < SlotsSearched; ++s) {
    if (SlotTable[group][s][0].Equipped == 1) return s;
  }
  return -1;
}

void DrawGauge() {
  int sum = 0;
  for (int g = 0; g < SlotGroups; ++g) {
    const int s = EquippedSlot(g);
    // The gauge is the groups laid end to end: a gap ends it.
    if (s < 0) return;
    const int level = SlotLevel[g];
    if (level < 0 || level >= SlotLevels) return;
    const SlotEntry& entry = SlotTable[g][s][level];
    const SlotEntry& face = SlotTable[g][s][0];
    // A cell wider than the screen (a damaged slot table) is cut to the screen's width, so the
    // sums of the gauge's edges stay small.
    const int w = std::clamp(entry.CellWidth, -ScreenW, ScreenW);
    const int x = HudX + sum;
    PaintRect(x, HudY - 16, x + w, HudY, PackColor(64, 64, 64), 1);
    if (g < SlotCursor) {
      PaintRect(x, HudY, x + w, HudY + 24, PackColor(240, 0, 0), 1);
    } else if (g == SlotCursor) {
      const int c = (StageFrame % 64) * 4;
      PaintRect(x, HudY, x + w, HudY + 24, PackColor(240, c, c), 1);
      PaintRect(x, HudY - 16, x + w, HudY, PackColor(255, 139, 89), 1);
    }
    // Only the first slots of a group have pictures.
    if (s < CatalogueSlotsPerGroup) {
      BlitImage(x + 2, HudY - 16, g == SlotCursor ? face.HighlightImage : face.Image, 1);
    }
    if (entry.Usable == 0) {
      // A level that cannot be installed yet is shaded over.
      SetBlendMode(1, 192);
      PaintRect(x, HudY - 16, x + w, HudY + 24, PackColor(0, 0, 0), 1);
      SetBlendMode(1, 255);
    }
    PaintRect(x, HudY - 17, x + w, HudY, PackColor(255, 255, 255), 0);
    PaintRect(x + 1, HudY - 16, x + w - 1, HudY - 1, PackColor(0, 0, 0), 0);
    PaintRect(x, HudY, x + w, HudY + 24, PackColor(255, 255, 255), 0);
    PaintRect(x + 1, HudY + 1, x + w - 1, HudY + 23, PackColor(0, 0, 0), 0);
    sum += w;
  }
}

}  // namespace

void DrawHud() {
  const Actor& player = ActorPool[0];
  PaintRect(0, 672, 1280, 720, ColorBlack, 1);
  SetBlendMode(1, 255);

  const int barWidth = SlotTable[BarrierGroup][0][0].Equipped == 1 ? 350 : 280;
  PaintRect(HudX, HudY, HudX + barWidth, HudY + 24, PackColor(32, 32, 32), 1);
  PaintRect(HudX, HudY, HudX + player.SphereCount, HudY + 24, PackColor(159, 207, 255), 1);

  DrawGauge();
  SetBlendMode(1, 255);

  const AnimeFrame& icon = AnimeTable[KindPlayer][0][0][0];
  if (icon.FrameCount > 0) BlitImage(650, HudY - 42, icon.FrameImage, 1);
  if (Lives >= 0 && Lives < 10) BlitImage(699, 677, NumberImages[Lives], 0);
  BlitImage(699, 677, NumberPeriodImage, 0);

  // One mark per point of life; the marks past the screen's edge are never seen.
  for (int i = 0; i < player.Life; ++i) {
    const int x = HudX + 800 + 40 * i;
    if (x >= ScreenW) break;
    BlitImage(x, HudY - 12, TriImage, 1);
  }
}

void DrawBossLifeBar() {
  // The boss is made in slot 8, but the last boss's second form takes whatever slot is free
  // when it comes: the bar shows the live boss wherever it is.
  const int slot = LiveBossSlot();
  if (Erea <= 4 || slot < 0) return;
  const int life = ActorPool[slot].Life;
  Color color = ColorRed;
  if (life > 35) {
    color = ColorGreen;
  } else if (life > 20) {
    color = ColorYellow;
  }
  PaintRect(1214, 200 - 2 * life, 1230, 200, color, 1);
}
