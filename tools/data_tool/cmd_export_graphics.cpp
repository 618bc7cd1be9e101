// Placeholder until this command is written.
#include <cstdio>
#include "data_tool/commands.h"
int cmd_export_graphics(int, char**) { std::fprintf(stderr, "lumo-data: not available yet\n"); return 1; }
