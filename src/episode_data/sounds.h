// The episode's PC-speaker sounds, rendered once to PCM at boot.
#pragma once

void load_sounds();
