// The episode's graphics files (EGAHEAD, EGALATCH, EGASPRIT) and their decoded forms.
#pragma once
#include <cstdint>
#include <cstdio>

void load_graphics();
int lz_decompress(FILE* file, uint8_t* destination);
