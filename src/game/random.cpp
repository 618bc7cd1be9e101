// The game's two random sources: a walk through the episode's 256-byte table, and an additive
// generator seeded from the episode's 17 seed words. Demos seed both with fixed values, which
// is what makes a recorded demo replay the same game.
#include <ctime>

#include "episode_data/binding.h"
#include "game/controls.h"

RandomNumbers random_numbers;

void random_numbers_reset() { random_numbers = RandomNumbers{}; }

namespace {

// Seconds since midnight, the DOS time of day.
uint32_t time_of_day_seconds() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!localtime_r(&now, &parts)) return static_cast<uint32_t>(now % 86400);
    return static_cast<uint32_t>(parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec);
}

} // namespace

uint8_t random_byte() {
    random_numbers.random_table_index = (random_numbers.random_table_index + 1) & 255;
    return episode_binding.random_table ? episode_binding.random_table[random_numbers.random_table_index] : 0;
}

void seed_random_byte(bool from_clock) {
    random_numbers.random_table_index = from_clock ? (time_of_day_seconds() & 255) : 0;
}

void random_seed(bool from_clock) {
    RandomNumbers& r = random_numbers;
    uint16_t* w = r.random_state;
    w[0] = 0;
    for (int k = 1; k <= 17; ++k)
        w[k] = episode_binding.random_seed_table ? episode_binding.random_seed_table[k - 1] : 0;
    r.random_i = 17;
    r.random_j = 5;
    if (from_clock) {
        const uint32_t t = time_of_day_seconds();
        w[17] = uint16_t(t);
        w[5] = uint16_t(t ^ (t >> 16));
    }
    random_next(0xFFFF);
}

uint16_t random_next(uint16_t range) {
    uint16_t mask = 0xFFFF;
    if (range < 0x8000) {
        mask = 0;
        while (mask < range)
            mask = uint16_t((mask << 1) | 1);
    }
    RandomNumbers& r = random_numbers;
    uint16_t* w = r.random_state;
    w[r.random_i] = uint16_t(w[r.random_i] + w[r.random_j] + 1);
    w[0] = uint16_t(w[0] + w[r.random_i]);
    r.random_i = r.random_i == 1 ? 17 : uint16_t(r.random_i - 1);
    r.random_j = r.random_j == 1 ? 17 : uint16_t(r.random_j - 1);
    const uint16_t v = w[0] & mask;
    return v <= range ? v : uint16_t(v >> 1);
}
