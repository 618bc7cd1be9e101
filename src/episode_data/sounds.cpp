// The episode's sound table and its rendering. Each sound is a sequence of PIT divisors, one per
// tick of the game's sound service (PIT / 8192, about 145.65 Hz); the DOS game reprogrammed the
// speaker with the divisor at every tick, so each tick's square wave starts afresh.
#include "episode_data/sounds.h"

#include <cstdio>
#include <utility>

#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "startup/bytes.h"
#include "startup/host.h"
#include "startup/settings.h"

namespace {

constexpr uint64_t pit_hz = 1193182;
constexpr uint64_t ticks_divisor = 8192; // the sound service's timer divisor
constexpr uint16_t end_of_sequence = 0xFFFF;
constexpr int16_t speaker_high = 4095;
constexpr size_t count_offset = 8;
constexpr size_t size_offset = 4;
constexpr size_t header_size = 16;
constexpr size_t entry_size = 16;

// One tick of divisor d (0 = silence): a square wave that starts high, its phase accumulator
// advancing by twice the PIT rate per sample and flipping the level each time it passes d * rate.
void render_tick(uint16_t d, int rate, uint32_t t, int16_t* out) {
    if (d == 0) {
        for (uint32_t i = 0; i < t; ++i)
            out[i] = 0;
        return;
    }
    const uint64_t wrap = uint64_t(d) * uint64_t(rate);
    uint64_t p = 0;
    int16_t level = speaker_high;
    for (uint32_t i = 0; i < t; ++i) {
        p += 2 * pit_hz;
        out[i] = level;
        if (p >= wrap) {
            p %= wrap;
            level = int16_t(-level);
        }
    }
}

void warn_silent(const std::string& source, const std::string& why) {
    host_log(LOG_WARNING, "%s: %s; the game runs without sound\n", source.c_str(), why.c_str());
}

} // namespace

uint32_t samples_per_tick(int rate) {
    if (rate <= 0) return 0;
    return uint32_t(uint64_t(rate) * ticks_divisor / pit_hz);
}

bool render_sound_data(const uint8_t* data, size_t size, int rate, std::vector<int16_t>& samples,
                       std::vector<RenderedSound>& sounds, std::string& error) {
    samples.clear();
    sounds.clear();
    if (data == nullptr || size < count_offset + 2) {
        error = "too short for a sound table";
        return false;
    }
    const size_t n = get_u16(data, size, count_offset);
    if (header_size + entry_size * n > size) {
        error = "it lists " + std::to_string(n) + " sounds but has room for " +
                std::to_string(size < header_size ? 0 : (size - header_size) / entry_size);
        return false;
    }

    // First pass: find every sequence's end inside the data and the total rendered size.
    const uint64_t t = samples_per_tick(rate);
    std::vector<size_t> starts(n), values(n);
    uint64_t total_samples = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t start = get_u16(data, size, header_size + entry_size * i);
        const std::string which = "sound " + std::to_string(i + 1);
        if (start + 2 > size) {
            error = which + " starts outside the data";
            return false;
        }
        size_t p = start;
        while (p + 2 <= size && get_u16(data, size, p) != end_of_sequence)
            p += 2;
        if (p + 2 > size) {
            error = which + " has no end mark";
            return false;
        }
        starts[i] = start;
        values[i] = (p - start) / 2;
        total_samples += values[i] * t;
        if (total_samples * 2 > max_rendered_bytes) {
            error = "its sounds take more than " + std::to_string(max_rendered_bytes >> 20) + " MB at " +
                    std::to_string(rate) + " Hz";
            return false;
        }
    }

    // Second pass: render each sound right after the previous one.
    samples.resize(size_t(total_samples));
    sounds.resize(n);
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        sounds[i].first_sample = uint32_t(at);
        sounds[i].length = uint32_t(values[i] * t * 2);
        sounds[i].priority = data[header_size + entry_size * i + 2];
        for (size_t v = 0; v < values[i]; ++v) {
            render_tick(get_u16(data, size, starts[i] + 2 * v), rate, uint32_t(t), samples.data() + at);
            at += size_t(t);
        }
    }
    return true;
}

void load_sounds() {
    if (settings.disablesndsystem) return;

    std::vector<uint8_t> file;
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::string source;
    std::string why;
    if (episode == 1 || episode == 2) {
        // Episodes 2 and 3 carry the table inside the executable; its own size word bounds it.
        const size_t offset = episode == 1 ? sound_data_offset_ep2 : sound_data_offset_ep3;
        const char* exe = episode_info[episode].exe_name;
        source = std::string(exe ? data_file_path(exe) : "the episode executable") + " (sound table)";
        if (EpisodeImage == nullptr || episode_image_size < offset + count_offset) {
            why = "the executable is too short for its sound table";
        } else {
            data = EpisodeImage + offset;
            size = get_u16(data, episode_image_size - offset, size_offset);
            if (size > episode_image_size - offset) {
                why = "the sound table's size runs past the end of the executable";
                data = nullptr;
            }
        }
    } else {
        const std::string name = std::string("SOUNDS.") + data_ext;
        source = data_file_path(name.c_str());
        FILE* f = open_data_file(name.c_str());
        if (f == nullptr) {
            why = "cannot be opened";
        } else {
            uint8_t chunk[4096];
            size_t got;
            while ((got = file_read8(chunk, sizeof chunk, f)) > 0)
                file.insert(file.end(), chunk, chunk + got);
            if (std::ferror(f)) why = "cannot be read";
            std::fclose(f);
            data = file.data();
            size = file.size();
        }
    }

    std::vector<int16_t> samples;
    std::vector<RenderedSound> sounds;
    if (why.empty() && !render_sound_data(data, size, audio_output_rate(), samples, sounds, why))
        why = "damaged (" + why + ")";
    if (!why.empty()) {
        warn_silent(source, why);
        samples.clear();
        sounds.clear();
    }
    speaker_start(std::move(samples), std::move(sounds));
}
