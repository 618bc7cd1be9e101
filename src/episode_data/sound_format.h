// The episodes' sound data (SOUNDS.LM1, and the same structure inside the executables of
// episodes 2 and 3) and its rendering to PCM. Each sound is a sequence of PIT divisors, one per
// tick of the game's sound service (PIT / 8192, about 145.65 Hz).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "startup/bytes.h"

// One rendered sound: its samples start at sound_samples[first_sample].
struct RenderedSound {
    uint32_t first_sample;
    uint32_t length; // in bytes (2 per sample)
    uint8_t priority;
};

// Episode 1 keeps its sound data in this file of its data directory; episodes 2 and 3 carry the
// same structure in their executable (at episode_layouts[episode].sound_table).
constexpr const char* sound_file_name = "SOUNDS.LM1";

// Samples in one tick of the game's 145.65 Hz sound service; 0 for rates too low to hold one.
uint32_t samples_per_tick(int rate);

// Rendered sounds above this many bytes in total are refused, so that a damaged sound table
// (many entries sharing one long sequence) cannot exhaust memory. A full 64 KB table of distinct
// sequences needs about 21 MB at 48000 Hz.
constexpr uint64_t max_rendered_bytes = uint64_t(256) << 20;

// The sounds of a table that stay silent because their entries are damaged.
struct DamagedSounds {
    std::vector<int> numbers; // sound numbers (from 1), in order
    std::string reason;       // what is wrong with the first of them
};

// Checks the sound data (header, entries, terminated sequences, all inside data[0, size)) and
// renders every sound at rate. A sound whose entry is damaged (the entry or the start of its
// sequence outside the data, a sequence without its end mark) renders silent with priority 0
// and is listed in damaged; the others render as they are. Returns false, with the reason in
// error and samples and sounds empty, only for data too short to hold the count of sounds or
// sounds that would take more than max_rendered_bytes. Never reads outside data.
bool render_sound_data(const uint8_t* data, size_t size, int rate, std::vector<int16_t>& samples,
                       std::vector<RenderedSound>& sounds, std::string& error,
                       DamagedSounds* damaged = nullptr);
// "sound 41", "sounds 3, 7 and 41", "sounds 43-1310": the numbers for a message.
std::string sound_numbers_text(const std::vector<int>& numbers);

// An episode's sound data from wherever the episode keeps it: episode 1's SOUNDS file, opened by
// its name through open and read whole, or the copy inside the load module (module, module_size)
// of episodes 2 and 3, bounded by the copy's own size word. False with the reason in why.
bool read_sound_data(int episode, FileOpener open, void* context, const uint8_t* module, size_t module_size,
                     std::vector<uint8_t>& data, std::string& why);
