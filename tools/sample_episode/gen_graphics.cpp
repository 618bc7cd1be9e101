// Placeholder until the sample graphics are written.
#include "sample_episode/parts.h"
bool write_sample_graphics(int, const std::string&, bool, std::string&) { return true; }
