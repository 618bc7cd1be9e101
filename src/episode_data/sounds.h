// The running episode's PC-speaker sounds, rendered once to PCM at boot.
#pragma once
#include "episode_data/sound_format.h"
#include "pc/speaker.h"

#include <string>
#include <vector>

// What load_sounds read: where the episode's sound data came from and which sounds it silenced.
struct SoundLoadState {
    std::string sound_source;         // the file named in the warnings; empty until load_sounds has read
    std::vector<int> silenced_sounds; // sounds (from 1) whose damaged entries left them silent
};
extern SoundLoadState sound_load;
// Puts the module back as at program start (the speaker keeps its own sounds).
void sound_load_reset();

// Reads the episode's sound data (SOUNDS.<ext> for episode 1, the executable's copy for 2 and 3),
// renders it and hands it to the speaker (speaker_start), which marks that no sound plays and
// unpauses the audio device. Missing data, or data without a usable sound table, leaves the
// episode without sounds; sounds whose entries are damaged stay silent while the others play.
// Either way one warning names the source (and the silenced sounds). Does nothing with
// disablesndsystem.
void load_sounds();
