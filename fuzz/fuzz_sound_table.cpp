// The sound table (SOUNDS.LM1, or its copy inside the later episodes' executables) on any bytes:
// the header, the entries and their divisor sequences come from the file; rendering either
// refuses the data or yields sounds that all lie inside the rendered samples.
#include <cstdint>
#include <string>
#include <vector>

#include "episode_data/sound_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
    std::string error;
    DamagedSounds damaged;
    // A low rate keeps long sequences cheap; the bounds do not depend on it.
    if (!render_sound_data(data, size, 8000, samples, sounds, error, &damaged)) {
        if (error.empty() || !samples.empty() || !sounds.empty()) __builtin_trap();
        return 0;
    }
    for (const RenderedSound& s : sounds) {
        if (s.length % 2 != 0) __builtin_trap();
        if (uint64_t(s.first_sample) + s.length / 2 > samples.size()) __builtin_trap();
    }
    (void)sound_numbers_text(damaged.numbers);
    return 0;
}
