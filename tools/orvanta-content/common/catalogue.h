// Where the game looks for each of its files: the asset catalogue as the loader walks it.
#pragma once

#include <string>
#include <vector>

// Actor kinds with animation files (1 player .. 6 system effect).
constexpr int FirstActorKind = 1;
constexpr int LastActorKind = 6;
constexpr int ActorSubTypes = 64;

// "player", "enemy", "boss", "effect", "item", "systemeffect"; 0 for an unknown name.
int ActorKindByName(const std::string& name);
const char* ActorKindName(int kind);

// The path the game opens for the animation table of (kind, subType), letter case as the
// game writes it.
std::string AnimeTablePath(int kind, int subType);
// The path the content build writes that table to: beside the kind's frame pictures, so one
// folder holds both spellings the game uses ("Boss" and "boss").
std::string AnimeTableWritePath(int kind, int subType);
// The picture of one animation frame.
std::string AnimeFramePath(int kind, int subType, int anime, int frame);
std::string BlockFramePath(int type, int frame);

constexpr const char* BlockTablePath = "img/Block/BlockAnime.csv";
constexpr const char* SlotTablePath = "img/slotsetting/Slot/Slot.csv";

// Every file of the catalogue with a fixed name (pictures, music, sounds, the two fixed
// tables), in the order the game loads them. Block and animation pictures follow from the
// tables and are not listed.
std::vector<std::string> FixedCatalogueFiles();

// The stage layout files of area `erea` (0..9) that name tables: blocks and enemy rows.
std::string BlockLayoutPath(int erea);
std::string EnemyLayoutPath(int erea);
