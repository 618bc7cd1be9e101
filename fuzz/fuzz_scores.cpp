// The high-score reader on any bytes: it never reads past the data, a whole table written back
// reads the same, and the rank and insertion stay inside the seven entries.
#include <cstdint>
#include <cstring>
#include <vector>

#include "episode_data/scores_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HighScoreTable t = default_high_scores();
    if (read_scores(data, size, t) > size) __builtin_trap();
    const std::vector<uint8_t> bytes = write_scores(t);
    HighScoreTable back;
    if (read_scores(bytes.data(), bytes.size(), back) != SCORES_SIZE) __builtin_trap();
    if (write_scores(back) != bytes) __builtin_trap();
    const int32_t score = size >= 4 ? int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 |
                                              uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24)
                                    : 0;
    const int place = high_score_place(t, score);
    if (place < -1 || place >= HIGH_SCORE_ENTRIES) __builtin_trap();
    make_high_score_room(t, place);
    return 0;
}
