// Placeholder until the sample sounds are written.
#include "sample_episode/parts.h"
std::vector<uint8_t> sample_sound_data(int) { return {}; }
