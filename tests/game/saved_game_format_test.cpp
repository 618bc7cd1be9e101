// The saved-game file: its 92-byte layout field by field, reading only whole files of exactly
// that size, and the values no real game can hold being refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/saved_game_format.h"

namespace {

// Every field a value of its own, so that a field written at another offset shows.
SavedGame sample_game() {
    SavedGame g;
    // Flags can hold just 0 or 1, so the mix of ones and zeros is what gives away two swapped
    // neighbours. Part 12 comes after has_pogo, out of numeric order, as in the file.
    g.ship_part_11 = 1;
    g.ship_part_13 = 0;
    g.ship_part_14 = 1;
    g.has_pogo = 1;
    g.ship_part_12 = 0;
    // Setting the first and last element shows a wrong element count or stride. The elements left
    // alone are expected as 0 in the layout test, so it also relies on a new SavedGame starting
    // zeroed.
    g.keys[0] = 1, g.keys[3] = 1;
    g.levels_done[0] = 1, g.levels_done[15] = 1;
    // The two bytes differ, so a swapped byte order shows: the file must hold 07 and then 01.
    g.lives = 0x0107;
    g.ammo = 0x0203;
    g.score = 0x01020304;
    g.saved_map_x = 0x11223344;
    // A negative value checks that the sign survives all four bytes; -2 is stored as FE FF FF FF.
    g.saved_map_y = -2;
    g.saved_map_scroll_x = 0x55667788;
    g.saved_map_scroll_y = -0x100;
    g.targets_hit[0] = 1, g.targets_hit[7] = 1;
    g.reserved = 0xBEEF;
    return g;
}

// Builds the value from the last byte down to the first, so the lowest address ends up lowest: 07
// 01 gives 1, then 0x0107. It assembles the number itself, so the result does not depend on the
// machine's byte order. Sizes above 4 would overflow the result.
uint32_t le(const uint8_t* b, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

} // namespace

TEST(SavedGameFormat, LayoutByteForByte) {
    uint8_t bytes[SAVED_GAME_SIZE];
    // Filled with a value no field is expected to have, so a word the writer skips reads as 0xAAAA
    // instead of passing as a 0.
    std::memset(bytes, 0xAA, sizeof bytes);
    write_saved_game(sample_game(), bytes);
    // Offsets follow from the sizes: five words fill 0 to 9, four keys start at 10, and sixteen
    // level flags start at 18, which puts levels_done[15] at 18 + 2 * 15 = 48. The last word
    // starts at 90 and ends the record at 92.
    const struct {
        const char* field;
        int offset, size;
        uint32_t value;
    } fields[] = {
        {"ship part of behaviour 11", 0, 2, 1},
        {"ship part of behaviour 13", 2, 2, 0},
        {"ship part of behaviour 14", 4, 2, 1},
        {"has_pogo", 6, 2, 1},
        {"ship part of behaviour 12", 8, 2, 0},
        {"keys[0]", 10, 2, 1},
        {"keys[1]", 12, 2, 0},
        {"keys[2]", 14, 2, 0},
        {"keys[3]", 16, 2, 1},
        {"levels_done[0]", 18, 2, 1},
        {"levels_done[1]", 20, 2, 0},
        {"levels_done[14]", 46, 2, 0},
        {"levels_done[15]", 48, 2, 1},
        {"lives", 50, 2, 0x0107},
        {"ammo", 52, 2, 0x0203},
        {"score", 54, 4, 0x01020304},
        {"saved_map_x", 58, 4, 0x11223344},
        {"saved_map_y", 62, 4, 0xFFFFFFFE},
        {"saved_map_scroll_x", 66, 4, 0x55667788},
        {"saved_map_scroll_y", 70, 4, 0xFFFFFF00},
        {"targets_hit[0]", 74, 2, 1},
        {"targets_hit[1]", 76, 2, 0},
        {"targets_hit[6]", 86, 2, 0},
        {"targets_hit[7]", 88, 2, 1},
        {"reserved", 90, 2, 0xBEEF},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.value, le(bytes + f.offset, f.size)) << f.field << " at offset " << f.offset;
}

TEST(SavedGameFormat, AWholeFileReadsBackTheSameRecord) {
    uint8_t bytes[SAVED_GAME_SIZE];
    const SavedGame g = sample_game();
    write_saved_game(g, bytes);
    SavedGame back;
    ASSERT_TRUE(read_saved_game(bytes, sizeof bytes, back));
    uint8_t again[SAVED_GAME_SIZE];
    // Writing the record out again compares all the stored fields at once, without needing an
    // equality operator or touching padding.
    write_saved_game(back, again);
    EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
    // The byte comparison would miss a field that the writer ignores, since both buffers would
    // lack it; these look at the record itself.
    EXPECT_EQ(g.score, back.score);
    EXPECT_EQ(g.saved_map_y, back.saved_map_y);
    EXPECT_EQ(g.reserved, back.reserved);
}

TEST(SavedGameFormat, OnlyExactly92BytesAreASavedGame) {
    // One byte longer than a record, so the 93-byte case still reads inside the buffer.
    std::vector<uint8_t> bytes(SAVED_GAME_SIZE + 1, 0);
    write_saved_game(sample_game(), bytes.data());
    for (size_t size : {size_t(0), size_t(1), size_t(90), size_t(91), size_t(93)}) {
        SavedGame g;
        // A marker that differs from the 0x0107 in the bytes, so even a partly filled record is
        // noticed.
        g.lives = 77;
        EXPECT_FALSE(read_saved_game(bytes.data(), size, g)) << size << " bytes";
        EXPECT_EQ(77, g.lives) << "a refused file changed the record (" << size << " bytes)";
    }
    SavedGame g;
    // The size is right here, so the null pointer alone must cause the refusal.
    EXPECT_FALSE(read_saved_game(nullptr, SAVED_GAME_SIZE, g));
}

TEST(SavedGameFormat, ValuesNoGameCanHoldAreRefused) {
    // A world map of 40 x 30 tiles (4096 position units a tile).
    const int32_t W = 40, H = 30, T = 4096;
    SavedGame ok;
    ok.lives = 4;
    ok.ammo = 5;
    ok.score = 1000;
    ok.saved_map_x = 14 * T, ok.saved_map_y = 14 * T;
    ok.saved_map_scroll_x = 5 * T, ok.saved_map_scroll_y = 11 * T;
    // An ASSERT, because if this base record were refused, the cases expecting a refusal would
    // pass for the wrong reason.
    ASSERT_TRUE(saved_game_plausible(ok, W, H));

    // Each entry changes the base record in one respect, so the verdict can be put down to that
    // change. Lives and ammo are unsigned words judged as signed ones: 0xFFFF counts as -1 and
    // 0x8000 as -32768. Positions run up to but not including the map's size, so 40 * 4096 - 1 =
    // 163839 is on the map and 163840 is off it.
    const struct {
        const char* what;
        void (*spoil)(SavedGame&);
        bool plausible;
    } cases[] = {
        {"a new game's values", [](SavedGame&) {}, true},
        {"no lives left", [](SavedGame& g) { g.lives = 0; }, true},
        {"the view left of and above the map's corner",
         [](SavedGame& g) {
             // The view, unlike the hero, may start outside the map: 9 tiles to the left is
             // accepted, while 21 tiles is refused further down.
             g.saved_map_x = g.saved_map_y = 0;
             g.saved_map_scroll_x = -9 * 4096, g.saved_map_scroll_y = -3 * 4096;
         },
         true},
        {"the hero on the map's last cell",
         [](SavedGame& g) { g.saved_map_x = 40 * 4096 - 1, g.saved_map_y = 30 * 4096 - 1; }, true},
        {"negative lives", [](SavedGame& g) { g.lives = 0xFFFF; }, false},
        {"negative ammunition", [](SavedGame& g) { g.ammo = 0x8000; }, false},
        {"a negative score", [](SavedGame& g) { g.score = -1; }, false},
        {"the hero right of the map", [](SavedGame& g) { g.saved_map_x = 40 * 4096; }, false},
        {"the hero below the map", [](SavedGame& g) { g.saved_map_y = 30 * 4096; }, false},
        {"the hero left of the map", [](SavedGame& g) { g.saved_map_x = -1; }, false},
        {"the view a screen off the map", [](SavedGame& g) { g.saved_map_scroll_x = -21 * 4096; }, false},
        {"the view past the map's bottom", [](SavedGame& g) { g.saved_map_scroll_y = 30 * 4096; }, false},
        {"a key flag of 2", [](SavedGame& g) { g.keys[2] = 2; }, false},
        {"a level done flag of 0x8000", [](SavedGame& g) { g.levels_done[9] = 0x8000; }, false},
        {"a target flag of 3", [](SavedGame& g) { g.targets_hit[7] = 3; }, false},
        {"a ship part flag of 2", [](SavedGame& g) { g.ship_part_12 = 2; }, false},
        {"a pogo flag of 2", [](SavedGame& g) { g.has_pogo = 2; }, false},
        {"any reserved word", [](SavedGame& g) { g.reserved = 0xFFFF; }, true},
    };
    for (const auto& c : cases) {
        // A fresh copy each time, so one case's change does not carry over into the next.
        SavedGame g = ok;
        c.spoil(g);
        EXPECT_EQ(c.plausible, saved_game_plausible(g, W, H)) << c.what;
    }
    EXPECT_FALSE(saved_game_plausible(ok, 0, 0)) << "without a world map no position is on it";
}

// The position becomes the digit in the name and the episode's data extension is used as given;
// the lowest and highest single digits used here are 1 and 9.
TEST(SavedGameFormat, FileNamesByPositionAndEpisode) {
    char name[32];
    saved_game_file_name(1, "LM1", name, sizeof name);
    EXPECT_STREQ("SAVED1.LM1", name);
    saved_game_file_name(9, "LM3", name, sizeof name);
    EXPECT_STREQ("SAVED9.LM3", name);
}
