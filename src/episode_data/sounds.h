// The episode's PC-speaker sounds, rendered once to PCM at boot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/speaker.h"

// Where episodes 2 and 3 keep their sound data inside EpisodeImage (episode 1 has SOUNDS.LM1).
constexpr size_t sound_data_offset_ep2 = 75568;
constexpr size_t sound_data_offset_ep3 = 80496;

// Samples in one tick of the game's 145.65 Hz sound service; 0 for rates too low to hold one.
uint32_t samples_per_tick(int rate);

// Rendered sounds above this many bytes in total are refused, so that a damaged sound table
// (many entries sharing one long sequence) cannot exhaust memory. A full 64 KB table of distinct
// sequences needs about 21 MB at 48000 Hz.
constexpr uint64_t max_rendered_bytes = uint64_t(256) << 20;

// Checks the sound data (header, entries, terminated sequences, all inside data[0, size)) and
// renders every sound at rate. On damage returns false with the reason in error and leaves
// samples and sounds empty. Never reads outside data.
bool render_sound_data(const uint8_t* data, size_t size, int rate, std::vector<int16_t>& samples,
                       std::vector<RenderedSound>& sounds, std::string& error);

// Reads the episode's sound data (SOUNDS.<ext> for episode 1, the executable's copy for 2 and 3),
// renders it and hands it to the speaker (speaker_start), which marks that no sound plays and
// unpauses the audio device. Missing or damaged data leaves the episode without sounds and logs
// a warning naming the source. Does nothing with disablesndsystem.
void load_sounds();
