#include "data/anime_tables.h"

AnimeFrame AnimeTable[AnimeKinds][AnimeSubTypes][AnimeCount][AnimeFrames];
bool AnimeTableLoaded[AnimeKinds][AnimeSubTypes];
BlockFrame BlockAnimeTable[BlockTypes][BlockFrames];
SlotEntry SlotTable[SlotGroups][SlotsPerGroup][SlotLevels];
