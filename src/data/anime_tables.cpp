/*
 * Storage for the start-up tables, all zeros until something is loaded into them.
 */
#include "data/anime_tables.h"

AnimeFrame AnimeTable[AnimeKinds][AnimeSubTypes][AnimeCount][AnimeFrames];
int AnimeTableAnimations[AnimeKinds][AnimeSubTypes];
BlockFrame BlockAnimeTable[BlockTypes][BlockFrames];
SlotEntry SlotTable[SlotGroups][SlotsPerGroup][SlotLevels];
