// The level file format: RLEW expansion, bounded by the destination and the source.
#include <gtest/gtest.h>

#include <vector>

#include "episode_data/level_format.h"
#include "sample_episode/levels.h"
#include "startup/bytes.h"

namespace {

// The tests feed word lists to the expander and check the returned word count, the status and the
// words written. rlew_expand reads its source as bytes, so words_le first lays each list out low
// byte first. The last test runs rlew_compress ahead of that path and expects the original words
// back.
std::vector<uint8_t> words_le(const std::vector<uint16_t>& words) {
    ByteWriter w;
    for (uint16_t v : words)
        w.u16(v);
    return w.data;
}

} // namespace

TEST(RlewExpand, RunsAndPlainWords) {
    const uint16_t M = RLEW_MARKER;
    struct Case {
        const char* what;
        std::vector<uint16_t> source;
        size_t wanted;
        std::vector<uint16_t> expected;
        RlewStatus status;
    };
    // A run is the marker, a count and a value. In {1, M, 3, 8, 2} with 2 words wanted, one word
    // is still due when the run starts, so all three 8s are written and 4 words come back.
    const Case cases[] = {
        {"plain words stand for themselves", {1, 2, 3}, 3, {1, 2, 3}, RLEW_OK},
        {"a run gives count copies", {M, 4, 7, 9}, 5, {7, 7, 7, 7, 9}, RLEW_OK},
        {"a count of 0 gives nothing and takes three words", {5, M, 0, 7, 6}, 2, {5, 6}, RLEW_OK},
        {"stops after exactly the wanted words", {1, 2, 3, 4, 5}, 3, {1, 2, 3}, RLEW_OK},
        {"a whole run is written even past the wanted count", {1, M, 3, 8, 2}, 2, {1, 8, 8, 8}, RLEW_OK},
        {"the marker itself is coded as a run of one", {M, 1, M}, 1, {M}, RLEW_OK},
        {"source ending early", {1, 2}, 4, {1, 2}, RLEW_TRUNCATED},
        {"a marker without its count and value", {1, M, 3}, 4, {1}, RLEW_TRUNCATED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = words_le(c.source);
        // No case produces 0xAAAA, and 16 words leave a spare one after the longest result, so
        // out[n] shows a stray write.
        std::vector<uint16_t> out(16, 0xAAAA);
        RlewStatus status;
        const size_t n =
            rlew_expand(out.data(), out.size(), bytes.data(), bytes.size(), M, c.wanted, &status);
        EXPECT_EQ(status, c.status);
        ASSERT_EQ(n, c.expected.size());
        EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + n), c.expected);
        EXPECT_EQ(out[n], 0xAAAA) << "nothing written past the produced words";
    }
}

TEST(RlewExpand, NeverWritesPastTheDestination) {
    const std::vector<uint8_t> bytes = words_le({1, RLEW_MARKER, 10, 5});
    uint16_t out[6] = {0, 0, 0, 0, 0xBEEF, 0xBEEF};
    RlewStatus status;
    // The source expands to 1 + 10 = 11 words but the room is 4. The run is refused whole, not cut
    // to the 3 free words, so the count stays 1.
    const size_t n = rlew_expand(out, 4, bytes.data(), bytes.size(), RLEW_MARKER, 11, &status);
    EXPECT_EQ(status, RLEW_OVERFLOW);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(out[4], 0xBEEF);
    EXPECT_EQ(out[5], 0xBEEF);
}

TEST(RlewCompress, RoundTripsThroughTheExpander) {
    std::vector<uint16_t> words = {1, 1, 1, 1, 1, 2, RLEW_MARKER, 3, 3, 3, 4};
    // A count is one 16-bit word, at most 65535, so 70000 copies need at least two runs.
    for (int i = 0; i < 70000; i++)
        words.push_back(9); // longer than one run can count
    const std::vector<uint16_t> coded = rlew_compress(words);
    EXPECT_LT(coded.size(), 30u);
    const std::vector<uint8_t> bytes = words_le(coded);
    std::vector<uint16_t> out(words.size());
    RlewStatus status;
    ASSERT_EQ(
        rlew_expand(out.data(), out.size(), bytes.data(), bytes.size(), RLEW_MARKER, words.size(), &status),
        words.size());
    EXPECT_EQ(status, RLEW_OK);
    EXPECT_EQ(out, words);
}
