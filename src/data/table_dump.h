// The tables as the game read them, as JSON: how a modder sees what the game made of a CSV file.
#pragma once

// Writes the JSON to `path`; false when the file cannot be written.
bool DumpTablesJson(const char* path);
