/*
 * Builds the data-folder paths of actors, blocks and layouts, and the list of files needed
 * whatever the tables say. The actor functions pick a row of Kinds by kind number and fill its
 * printf patterns through Format; FixedCatalogueFiles uses the same Format, directly or through
 * Numbered. Nothing here touches the disk, so a returned path says nothing about whether the file
 * exists. The path functions for actors do not check the kind, so callers must pass one that is in
 * the table.
 */
#include "common/catalogue.h"

#include <cstdio>

namespace {

struct KindFiles {
  const char* name;
  const char* table;   // printf pattern with the sub-type
  const char* folder;  // where the frames live
  const char* frame;   // printf pattern with sub-type, animation, frame
};

// Indexed by kind number, so the order matters. Row 0 is blank because ActorKindByName returns 0
// for an unknown name.
const KindFiles Kinds[] = {
    {"", "", "", ""},
    {"player", "img/chara/player/Player%dAnime.csv", "img/chara/player",
     "img/chara/player/player%02d_%02d_%02d.bmp"},
    {"enemy", "img/chara/enemy/Enemy%02dAnime.csv", "img/chara/enemy",
     "img/chara/enemy/enemy%02d_%02d_%02d.bmp"},
    {"boss", "img/chara/Boss/Boss%02dAnime.csv", "img/chara/boss",
     "img/chara/boss/boss%02d_%02d_%02d.bmp"},
    {"effect", "img/effect/Effect%02dAnime.csv", "img/effect",
     "img/effect/effect%02d_%02d_%02d.bmp"},
    {"item", "img/item/Item%02dAnime.csv", "img/item", "img/item/item%02d_%02d_%02d.bmp"},
    {"systemeffect", "img/systemeffect/systemeffect%02dAnime.csv", "img/systemeffect",
     "img/systemeffect/systemeffect%02d_%02d_%02d.bmp"},
};

// Patterns with fewer than three numbers leave the extra arguments unused, which printf allows.
// The result is cut at 255 characters.
std::string Format(const char* pattern, int a, int b = 0, int c = 0) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
  return buffer;
}

void Numbered(std::vector<std::string>& out, const char* pattern, int first, int last) {
  for (int i = first; i <= last; ++i) out.push_back(Format(pattern, i));
}

}  // namespace

int ActorKindByName(const std::string& name) {
  for (int k = FirstActorKind; k <= LastActorKind; ++k)
    if (name == Kinds[k].name) return k;
  return 0;
}

const char* ActorKindName(int kind) {
  return kind >= FirstActorKind && kind <= LastActorKind ? Kinds[kind].name : "";
}

std::string AnimeTablePath(int kind, int subType) {
  return Format(Kinds[kind].table, subType);
}

// Keeps the file name of the game's path but puts it in the folder of the frames. Only bosses
// differ: "img/chara/Boss/Boss03Anime.csv" becomes "img/chara/boss/Boss03Anime.csv", so tables and
// pictures share one spelling.
std::string AnimeTableWritePath(int kind, int subType) {
  std::string game = AnimeTablePath(kind, subType);
  return std::string(Kinds[kind].folder) + game.substr(game.rfind('/'));
}

// Enemy 12, animation 1, frame 0 gives "img/chara/enemy/enemy12_01_00.bmp".
std::string AnimeFramePath(int kind, int subType, int anime, int frame) {
  return Format(Kinds[kind].frame, subType, anime, frame);
}

std::string BlockFramePath(int type, int frame) {
  return Format("img/block/Block%02d_%02d.bmp", type, frame);
}

std::string BlockLayoutPath(int erea) {
  return Format("img/block/BlockPosition%02d.csv", erea);
}
std::string EnemyLayoutPath(int erea) {
  return Format("img/chara/enemy/EnemyPosition%02d.csv", erea);
}

// Frames of actors and blocks are left out, because how many there are depends on the tables.
std::vector<std::string> FixedCatalogueFiles() {
  std::vector<std::string> f = {BlockTablePath, SlotTablePath, AnimeTablePath(1, 0),
                                AnimeTablePath(1, 1)};
  Numbered(f, "img/title/CPLG/CampanyLogo_%02d.png", 1, 12);
  f.push_back("img/title/CPLG/CampanyLogoBar.bmp");
  f.push_back("img/title/CPLG/Sound.mp3");
  Numbered(f, "img/title/TitleText%d.png", 0, 3);
  Numbered(f, "img/title/TitleItem%d.png", 0, 5);
  Numbered(f, "img/title/config/ButtonAction%d.png", 0, 10);
  Numbered(f, "img/title/config/Button%d.png", 1, 11);
  Numbered(f, "img/title/config/Key%d.png", 1, 11);
  f.push_back("img/title/TitleSelectIcon.tga");
  // The portrait list ends at the first missing file; the five areas need five.
  Numbered(f, "img/title/Erea/erea%dface.bmp", 0, 4);
  f.push_back("img/title/Erea/EreaSelect00.bmp");
  f.push_back("img/title/Erea/EreaSelect01.bmp");
  f.push_back("img/title/Erea/EreaSelectTextBG.bmp");
  // The odd spellings are part of the file names, so correcting one here would make the lookup
  // fail.
  for (const char* name : {"SoltSettingText00.png", "Cursol00.png", "Cursol01.png", "OK00.png",
                           "OK01.png", "Cursol02.png", "SoltSettingText01.png"})
    f.push_back(std::string("img/slotsetting/") + name);
  f.push_back("img/pause/PauseScreen.png");
  Numbered(f, "img/pause/PauseScreenText%d.png", 1, 9);
  // Six groups of six slots with two pictures each make 72 files.
  for (int g = 0; g < 6; ++g) {
    for (int s = 0; s < 6; ++s) {
      f.push_back(Format("img/slotsetting/Slot/Slot%02d_%02d_00.bmp", g, s));
      f.push_back(Format("img/slotsetting/Slot/Slot%02d_%02d_01.bmp", g, s));
    }
  }
  Numbered(f, "img/end/EndText%d.bmp", 0, 4);
  Numbered(f, "img/end/EndTri%d.png", 0, 4);
  Numbered(f, "img/end/Rank%d.bmp", 0, 5);
  Numbered(f, "img/bg/EreaBG%d.png", 0, 4);
  f.push_back("img/DamageEffect.bmp");
  f.push_back("img/Tri.tga");
  f.push_back("img/etc/NumberPeriod.bmp");
  Numbered(f, "img/etc/Number%d.bmp", 0, 9);
  Numbered(f, "img/etc/EreaClear%d.bmp", 0, 1);
  f.push_back("img/etc/StageSelect.bmp");
  // This picture lies in img/title, apart from the player frames that AnimeFramePath names.
  f.push_back("img/title/player00_02_00.bmp");
  f.push_back("img/title/Demo.bmp");
  Numbered(f, "sound/bgm%02d.mp3", 0, 15);
  Numbered(f, "sound/se%02d.mp3", 0, 31);
  return f;
}
