#include "data/table_files.h"

void LoadAnimeTable(int, int, const char*) {}
void LoadBlockAnimeTable() {}
void LoadSlotTable() {}
