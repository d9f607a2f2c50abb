#include "data/table_dump.h"

bool DumpTablesJson(const char*) { return false; }
