// The running episode's PC-speaker sounds, rendered once to PCM at boot.
#pragma once
#include "episode_data/sound_format.h"
#include "pc/speaker.h"

#include <string>

// What load_sounds read: where the episode's sound data came from.
struct SoundLoadState {
    std::string sound_source; // the file named in the warnings; empty until load_sounds has read
};
extern SoundLoadState sound_load;
// Puts the module back as at program start (the speaker keeps its own sounds).
void sound_load_reset();

// Reads the episode's sound data (SOUNDS.<ext> for episode 1, the executable's copy for 2 and 3),
// renders it and hands it to the speaker (speaker_start), which marks that no sound plays and
// unpauses the audio device. Missing or damaged data leaves the episode without sounds and logs
// a warning naming the source. Does nothing with disablesndsystem.
void load_sounds();
