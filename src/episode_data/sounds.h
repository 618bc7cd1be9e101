// The running episode's PC-speaker sounds, rendered once to PCM at boot.
#pragma once
#include "episode_data/sound_format.h"
#include "pc/speaker.h"

// Reads the episode's sound data (SOUNDS.<ext> for episode 1, the executable's copy for 2 and 3),
// renders it and hands it to the speaker (speaker_start), which marks that no sound plays and
// unpauses the audio device. Missing or damaged data leaves the episode without sounds and logs
// a warning naming the source. Does nothing with disablesndsystem.
void load_sounds();
