// Placeholder until the sounds module is written.
#include "episode_data/sounds.h"
void load_sounds() {}
