// The episode's sound table and its rendering. Each sound is a sequence of PIT divisors, one per
// tick of the game's sound service (PIT / 8192, about 145.65 Hz); the DOS game reprogrammed the
// speaker with the divisor at every tick, so each tick's square wave starts afresh.
#include "episode_data/sound_format.h"

#include <cstdio>

#include "episode_data/exe_format.h"
#include "startup/episodes.h"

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

} // namespace

uint32_t samples_per_tick(int rate) {
    if (rate <= 0) return 0;
    return uint32_t(uint64_t(rate) * ticks_divisor / pit_hz);
}

bool render_sound_data(const uint8_t* data, size_t size, int rate, std::vector<int16_t>& samples,
                       std::vector<RenderedSound>& sounds, std::string& error, DamagedSounds* damaged) {
    samples.clear();
    sounds.clear();
    DamagedSounds local;
    DamagedSounds& bad = damaged ? *damaged : local;
    bad = DamagedSounds{};
    if (data == nullptr || size < count_offset + 2) {
        error = "too short for a sound table";
        return false;
    }
    const size_t n = get_u16(data, size, count_offset);
    const size_t room = size < header_size ? 0 : (size - header_size) / entry_size;
    auto damage = [&](size_t i, const std::string& why) {
        if (bad.numbers.empty()) bad.reason = why;
        bad.numbers.push_back(int(i + 1));
    };

    // First pass: find every sequence's end inside the data and the total rendered size. A
    // damaged entry leaves its sound silent (no values) and takes nothing from the others.
    const uint64_t t = samples_per_tick(rate);
    std::vector<size_t> starts(n), values(n);
    std::vector<bool> intact(n, false);
    uint64_t total_samples = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::string which = "sound " + std::to_string(i + 1);
        if (i >= room) {
            damage(i, "it lists " + std::to_string(n) + " sounds but has room for " + std::to_string(room));
            continue;
        }
        const size_t start = get_u16(data, size, header_size + entry_size * i);
        if (start + 2 > size) {
            damage(i, which + " starts outside the data");
            continue;
        }
        size_t p = start;
        while (p + 2 <= size && get_u16(data, size, p) != end_of_sequence)
            p += 2;
        if (p + 2 > size) {
            damage(i, which + " has no end mark");
            continue;
        }
        intact[i] = true;
        starts[i] = start;
        values[i] = (p - start) / 2;
        total_samples += values[i] * t;
        if (total_samples * 2 > max_rendered_bytes) {
            error = "its sounds take more than " + std::to_string(max_rendered_bytes >> 20) + " MB at " +
                    std::to_string(rate) + " Hz";
            bad = DamagedSounds{};
            return false;
        }
    }

    // Second pass: render each sound right after the previous one. A silent damaged sound has
    // priority 0, so that it interrupts no sound that plays.
    samples.resize(size_t(total_samples));
    sounds.resize(n);
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        sounds[i].first_sample = uint32_t(at);
        sounds[i].length = uint32_t(values[i] * t * 2);
        sounds[i].priority = intact[i] ? data[header_size + entry_size * i + 2] : 0;
        for (size_t v = 0; v < values[i]; ++v) {
            render_tick(get_u16(data, size, starts[i] + 2 * v), rate, uint32_t(t), samples.data() + at);
            at += size_t(t);
        }
    }
    return true;
}

std::string sound_numbers_text(const std::vector<int>& numbers) {
    std::vector<std::string> parts;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (j - i >= 2) {
            parts.push_back(std::to_string(numbers[i]) + "-" + std::to_string(numbers[j]));
        } else {
            for (size_t k = i; k <= j; ++k)
                parts.push_back(std::to_string(numbers[k]));
        }
        i = j + 1;
    }
    std::string text = numbers.size() == 1 ? "sound " : "sounds ";
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

bool read_sound_data(int episode, FileOpener open, void* context, const uint8_t* module, size_t module_size,
                     std::vector<uint8_t>& data, std::string& why) {
    data.clear();
    if (episode != EPISODE_2 && episode != EPISODE_3) {
        FILE* f = open(sound_file_name, context);
        if (f == nullptr) {
            why = "cannot be opened";
            return false;
        }
        const bool read = read_whole_file(f, data);
        std::fclose(f);
        if (!read) {
            why = "cannot be read";
            data.clear();
            return false;
        }
        return true;
    }
    // Episodes 2 and 3 carry the table inside the executable; its own size word bounds it.
    const size_t offset = episode_layouts[episode].sound_table;
    if (module == nullptr || module_size < offset + count_offset) {
        why = "the executable is too short for its sound table";
        return false;
    }
    const uint8_t* table = module + offset;
    const size_t size = get_u16(table, module_size - offset, size_offset);
    if (size > module_size - offset) {
        why = "the sound table's size runs past the end of the executable";
        return false;
    }
    data.assign(table, table + size);
    return true;
}
