// Level files: plane placement, the derived limits, damaged and missing files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "game/game_main.h"
#include "game/level.h"
#include "pc/console.h"
#include "sample_episode/levels.h"
#include "sample_episode/parts.h"
#include "startup/bytes.h"
#include "startup/host.h"
#include "startup/scratch_dir.h"
#include "support/fatal_screen.h"
#include "support/no_file_override.h"

namespace {

// A level file whose expanded data are given word by word (already RLEW-coded by the caller).
std::vector<uint8_t> raw_level_file(uint32_t declared_length, const std::vector<uint16_t>& coded) {
    // The declared length is written apart from the words that follow, so a caller can make the
    // two disagree. A length of 96 followed by 16 coded words, for instance, is a file that ends
    // too early.
    ByteWriter w;
    w.u32(declared_length);
    for (uint16_t v : coded)
        w.u16(v);
    return w.data;
}

// Tile i holds i and info i holds 1000 + i, counted row by row, so a value read back tells which
// cell and which plane it came from. On a map 42 wide, cell (5, 2) holds tile 2 * 42 + 5 = 89 and
// info 1089.
SampleLevel numbered_level(int width, int height) {
    SampleLevel level;
    level.width = width;
    level.height = height;
    for (int i = 0; i < width * height; i++) {
        level.tiles.push_back(static_cast<uint16_t>(i));
        level.info.push_back(static_cast<uint16_t>(1000 + i));
    }
    return level;
}

} // namespace

TEST(LoadLevel, DerivedLimitsOfA42By30Map) {
    const std::vector<uint8_t> file = encode_level_file(numbered_level(42, 30));
    ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "test"));
    EXPECT_EQ(level_map.map_width, 42);
    EXPECT_EQ(level_map.map_height, 30);
    // Positions here count 4096 units to the tile, so the smallest scroll position of 8192 lies
    // two tiles in from the map's edge.
    EXPECT_EQ(level_state.scroll_min_x, 8192);
    EXPECT_EQ(level_state.scroll_min_y, 8192);
    EXPECT_EQ(level_state.scroll_max_x, 81920); // 20 tiles
    EXPECT_EQ(level_state.scroll_max_y, 63488); // 15.5 tiles
    // The right-hand limits stop short of the 42-tile width by different amounts: the player three
    // tiles before it, other actors two.
    EXPECT_EQ(level_state.player_max_x, 39 * 4096);
    EXPECT_EQ(level_state.actor_max_x, 40 * 4096);
    EXPECT_EQ(level_state.level_bottom, 30 * 4096);
    EXPECT_EQ(level_state.actor_max_y, 30 * 4096);
    EXPECT_EQ(level_state.map_row_skip, 21);
    // Two bytes per cell: 42 * 2 = 84.
    EXPECT_EQ(level_state.map_row_bytes, 84);
    // The tile plane starts right behind the 32-byte header, which is 16 words.
    EXPECT_EQ(level_map.tile_plane, level_map.level_data + 16);
    EXPECT_EQ(tile_at(5, 2), 2 * 42 + 5);
    EXPECT_EQ(info_at(41, 29), 1000 + 29 * 42 + 41);
}

// The distance between the planes comes from the file's header, not from width * height * 2. With
// 30 the planes touch; the larger sizes leave a gap that the lookups must step over, or info_at(4,
// 2) would not give 1000 + 2 * 5 + 4 = 1014.
TEST(LoadLevel, InfoPlaneSitsExactlyPlaneSizeBytesAfterTheTilePlane) {
    // 5 x 3 cells = 30 bytes per plane; the file states planes 2 + 30 + 22 bytes apart.
    for (int plane_bytes : {30, 32, 64, 86}) {
        SCOPED_TRACE(plane_bytes);
        const std::vector<uint8_t> file = encode_level_file(numbered_level(5, 3), plane_bytes);
        ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "test"));
        // Both pointers address 16-bit words, so their difference is half the byte distance: 86
        // bytes give 43.
        EXPECT_EQ(level_map.info_plane - level_map.tile_plane, plane_bytes / 2);
        EXPECT_EQ(level_map.info_plane[0], 1000);
        EXPECT_EQ(info_at(4, 2), 1014);
        EXPECT_EQ(tile_at(4, 2), 14);
    }
}

TEST(LoadLevel, DamagedFilesAreRefusedAndLeaveTheMapInPlay) {
    const std::vector<uint8_t> good = encode_level_file(numbered_level(42, 30));
    const uint16_t M = RLEW_MARKER;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* message;
    };
    // A sound header for the cases below to spoil one thing at a time. Word 0 is the width, word 1
    // the height and word 7 the byte distance between the planes: 4 * 4 cells of two bytes make
    // 32.
    std::vector<uint16_t> header(16, 0);
    header[0] = 4;
    header[1] = 4;
    header[7] = 32;
    std::vector<uint16_t> huge_planes = header;
    huge_planes[0] = 200;
    huge_planes[1] = 100; // 20000 cells: more than the buffer holds
    // A run is the marker, a count and the value to repeat. 16 header words + 16368 make 16384
    // words, exactly the declared 32768 bytes, so the expansion succeeds and the refusal must come
    // from the plane check.
    huge_planes.push_back(M), huge_planes.push_back(16368), huge_planes.push_back(0);
    std::vector<uint16_t> far_info = header;
    far_info[7] = 0x7FFE; // info plane 32767 bytes on: past the buffer's end
    // Sixteen zero words complete the declared 64 bytes, which leaves the info plane's place as
    // the sole reason to refuse.
    far_info.push_back(M), far_info.push_back(16), far_info.push_back(0);
    std::vector<uint16_t> negative_info = header;
    // The tile plane starts at byte 32, so a distance of -64 puts the info plane at byte -32.
    negative_info[7] = static_cast<uint16_t>(-64); // before the buffer's start
    negative_info.push_back(M), negative_info.push_back(16), negative_info.push_back(0);
    std::vector<uint16_t> long_run = header;
    // 16 + 20000 words exceed the buffer's 16384, although the declared length of 32768 bytes is
    // itself allowed. The expansion has to check each run against the end before it writes.
    long_run.push_back(M), long_run.push_back(20000), long_run.push_back(1);
    // Declares 96 bytes but supplies just the header's 32.
    std::vector<uint8_t> short_data = raw_level_file(32 + 64, header);
    std::vector<uint16_t> no_width = header, no_height = header;
    no_width[0] = 0;
    no_height[1] = 0;
    const Case cases[] = {
        {"a map 0 tiles wide", raw_level_file(32, no_width),
         "its map is 0 x 4 cells, without a single cell."},
        {"a map 0 tiles high", raw_level_file(32, no_height), "its map is 4 x 0 cells"},
        {"a declared length over the buffer", raw_level_file(32770, header), "more than the 32768 bytes"},
        {"a run past the buffer's end", raw_level_file(32768, long_run), "passes the end"},
        {"data ending before the declared length", short_data, "end after 32 of the 96 bytes"},
        {"planes larger than the buffer", raw_level_file(32768, huge_planes), "do not fit"},
        {"an info plane past the buffer", raw_level_file(32 + 32, far_info), "do not fit"},
        {"an info plane before the buffer", raw_level_file(32 + 32, negative_info), "do not fit"},
        {"a header cut short", raw_level_file(20, header), "less than its 32-byte header"},
        {"no length at all", {1, 2}, "only 2 bytes long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good map is loaded again before each case, so the checks after the refusal compare
        // with a known state and not with what an earlier case left.
        ASSERT_TRUE(load_level_bytes(good.data(), good.size(), "good"));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(load_level_bytes(c.file.data(), c.file.size(), "LEVEL07.LM1"));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Error: Level file LEVEL07.LM1 refused"), std::string::npos) << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // None of the damaged headers is 42 wide, so this width shows that the refused file's
        // header was not taken over.
        EXPECT_EQ(level_map.map_width, 42);
        EXPECT_EQ(tile_at(5, 2), 2 * 42 + 5);
    }
}

class LoadLevelFile : public ScratchDir {
protected:
    void SetUp() override {
        // The base class goes first because the directories below are created relative to the
        // working directory.
        ScratchDir::SetUp();
        std::filesystem::create_directories("GAMEDATA/LUMO1");
        // Four bytes: the three letters and the terminating zero.
        std::memcpy(episode_binding.data_ext, "LM1", 4);
        set_data_dir(0);
    }
    static void put(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Binary mode keeps the bytes as given; text mode could translate line ends on some
        // platforms.
        std::ofstream f("GAMEDATA/LUMO1/" + name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(LoadLevelFile, LoadsByNumberAndAMissingFileIsSilent) {
    put("LEVEL07.LM1", encode_level_file(numbered_level(30, 20)));
    put("LEVEL80.LM1", encode_level_file(numbered_level(24, 49)));
    ASSERT_TRUE(load_level(7));
    EXPECT_EQ(level_state.level_number, 7);
    EXPECT_EQ(level_map.map_width, 30);

    // The world map replaces the level loaded before.
    ASSERT_TRUE(load_level(80));
    EXPECT_EQ(level_state.level_number, 80);
    EXPECT_EQ(level_map.map_width, 24);
    EXPECT_EQ(level_map.map_height, 49);

    // A missing file differs from a damaged one: the load returns false, prints nothing and the
    // game goes on.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(load_level(12));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The number changes even though the load fails, while the map and its limits stay those of
    // level 80. Code that reads level_number after a false result must not take it for the map in
    // memory.
    EXPECT_EQ(level_state.level_number, 12);
    EXPECT_EQ(level_map.map_width, 24) << "the map in play stays";
    // The right scroll limit is the width less 22 tiles: 24 - 22 = 2 here, as 42 - 22 = 20 in the
    // first test.
    EXPECT_EQ(level_state.scroll_max_x, 2 * 4096);
}

namespace {

// The console's first rows (characters only, trailing blanks cut), joined with '|', printed by
// the death test's child on its way out so the parent can match what the screen showed.
void dump_console_rows() {
    std::string rows;
    // Five rows are dumped, so the expected rows of each death test case must number five too,
    // blank ones included.
    for (int r = 0; r < 5; ++r) {
        std::string row;
        for (int c = 0; c < TEXT_COLS; ++c)
            row += static_cast<char>(text_console.text_cells[(r * TEXT_COLS + c) * 2]);
        // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row becomes
        // an empty string and just its '|' remains.
        rows += row.substr(0, row.find_last_not_of(' ') + 1) + "|";
    }
    std::fprintf(stderr, "console rows: [%s]\n", rows.c_str());
}

// The text as a POSIX extended regular expression that matches it literally.
std::string literal(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // The messages hold dots and parentheses, and the dump holds brackets and '|', which would
        // otherwise act as operators: "LEVEL07.LM1" becomes "LEVEL07\.LM1".
        if (std::strchr(".[]()*+?{}|^$\\", ch)) out += '\\';
        out += ch;
    }
    return out;
}

// In the death test's child: a display as the game has one, then the load (or the title
// loop's first load) of the given level.
void load_in_child(uint16_t n, bool title_loop, bool without_override) {
    test_state::prepare_fatal_screen_child();
    // Root reads any file: the permission case runs without that override (in this child only).
    std::optional<test_state::WithoutFileOverride> no_override;
    // Exit code 7 marks a child that could not give up the override. It differs from the expected
    // 0, so the case fails instead of passing without having tested the permission.
    if (without_override && !no_override.emplace().ok()) std::exit(7);
    // Registered before the load, because a refused file ends the process inside the load and
    // control does not come back here. The dump relies on that end going through exit, which runs
    // the registered functions.
    std::atexit(dump_console_rows);
    // The :: is needed since the parameter of the same name hides the function.
    if (title_loop) ::title_loop();
    load_level(n);
    // Reached when the load returns after all; code 3 then fails the expectation of 0.
    std::exit(3); // not reached
}

} // namespace

TEST_F(LoadLevelFile, ARefusedFileEndsTheGameWithItsNameAndTheReason) {
    // In this style the child starts the test program anew and runs this test up to its own
    // EXPECT_EXIT, so the fixture and the files made before that point are made again in the
    // child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<uint16_t> header(16, 0);
    header[0] = header[1] = 4;
    header[7] = 32;
    struct Case {
        const char* what;
        uint16_t level;
        bool title_loop;
        std::vector<uint8_t> file; // empty: made by make instead (a directory of the file's name)
        std::vector<std::string> rows;
        // Cases with a maker also run without the file override, as the call below passes make !=
        // nullptr for it.
        void (*make)(const std::string& path) = nullptr;
    };
    // The first case's reason is too long for one screen row and wraps, which moves the closing
    // sentence to the fifth row. The other cases end with an empty fifth row.
    const Case cases[] = {
        {"a declared length over the buffer",
         7,
         false,
         raw_level_file(32770, header),
         {"The level file GAMEDATA/LUMO1/LEVEL07.LM1 is damaged:",
          "it declares 32770 bytes of level data, more than the 32768 bytes of the level", "buffer.", "",
          "Lumo cannot run without its levels."}},
        {"no length at all",
         1,
         false,
         {1, 2},
         {"The level file GAMEDATA/LUMO1/LEVEL01.LM1 is damaged:", "it is only 2 bytes long.", "",
          "Lumo cannot run without its levels.", ""}},
        {"a file that cannot be read",
         12,
         false,
         {},
         {"The level file GAMEDATA/LUMO1/LEVEL12.LM1 is damaged:", "it cannot be read (Is a directory).", "",
          "Lumo cannot run without its levels.", ""}},
        {"the title backdrop, loaded first by the title loop",
         90,
         true,
         raw_level_file(20, header),
         {"The level file GAMEDATA/LUMO1/LEVEL90.LM1 is damaged:",
          "it declares 20 bytes of level data, less than its 32-byte header.", "",
          "Lumo cannot run without its levels.", ""}},
        // An existing file that cannot be opened is no missing level: the entrance would do nothing.
        {"a file without read permission",
         5,
         false,
         {},
         {"The level file GAMEDATA/LUMO1/LEVEL05.LM1 is damaged:", "it cannot be read (Permission denied).",
          "", "Lumo cannot run without its levels.", ""},
         [](const std::string& path) {
             // The temporary stream is closed at the end of this statement, so the content is
             // written before the permissions change.
             std::ofstream(path) << "level";
             // Replaces all permissions with the owner's write bit: the file exists but cannot be
             // opened for reading.
             std::filesystem::permissions(path, std::filesystem::perms::owner_write);
         }},
        {"a symbolic link to itself",
         80,
         false,
         {},
         {"The level file GAMEDATA/LUMO1/LEVEL80.LM1 is damaged:",
          "it cannot be read (Too many levels of symbolic links).", "", "Lumo cannot run without its levels.",
          ""},
         [](const std::string& path) { std::filesystem::create_symlink("LEVEL80.LM1", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char name[16];
        // Two digits at least: 7 gives LEVEL07.LM1. Even the largest uint16_t, 65535, needs 15
        // bytes with the terminator and fits.
        std::snprintf(name, sizeof name, "LEVEL%02u.LM1", static_cast<unsigned>(c.level));
        const std::string path = std::string("GAMEDATA/LUMO1/") + name;
        // The maker is asked first, since its cases have an empty file as well and would otherwise
        // become directories.
        if (c.make)
            c.make(path);
        else if (c.file.empty())
            std::filesystem::create_directory(path);
        else
            put(name, c.file);
        std::string shown;
        for (const std::string& row : c.rows)
            shown += row + "|";
        const std::string logged = "Error: Level file GAMEDATA/LUMO1/" + std::string(name) + " refused: ";
        // The log line must come before the dumped rows, with anything between them, line breaks
        // included. Exit code 0 means the game ended itself in order.
        EXPECT_EXIT(load_in_child(c.level, c.title_loop, c.make != nullptr), ::testing::ExitedWithCode(0),
                    literal(logged) + "(.|\n)*" + literal("console rows: [" + shown + "]"));
    }
}

TEST(LevelCells, LookupsOutsideTheBufferAreHarmless) {
    const std::vector<uint8_t> file = encode_level_file(numbered_level(42, 30));
    ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "test"));
    EXPECT_EQ(tile_at(-1, 0), 0);
    // Row 400 is word 400 * 42 = 16800 of the plane, beyond the whole buffer of 16384 words.
    EXPECT_EQ(tile_at(0, 400), 0);
    EXPECT_EQ(info_at(0, 100000), 0);
    set_tile_at(3, 100000, 77); // ignored
    // Inside the buffer the game's row × width + column arithmetic holds, even past a row's end.
    EXPECT_EQ(tile_at(42, 0), tile_at(0, 1));
    // Column 1 of row 1 is word 1 * 42 + 1 = 43 of the tile plane.
    set_tile_at(1, 1, 555);
    EXPECT_EQ(level_map.tile_plane[43], 555);
    bool in_buffer;
    // An offset of the full buffer size, counted from the tile plane, lies past the end. The
    // result 0 is also a valid tile number, so the flag is what tells the two apart.
    EXPECT_EQ(tile_plane_word(LEVEL_BUFFER_WORDS, in_buffer), 0);
    EXPECT_FALSE(in_buffer);
}

// The sample episode's levels: every file the game loads is there, loads, is big enough for the
// fixed views the game shows of it, and is built from tiles that do what their place needs.
TEST(SampleLevels, EveryLevelLoadsWithItsStartExitAndRoles) {
    struct MinSize {
        int number, w, h;
    };
    // Smallest sizes in tiles for the levels with fixed views; other levels have no minimum here.
    const MinSize minimum[] = {{90, 125, 16}, {80, 24, 49}, {81, 62, 33}};
    for (int ep = 0; ep < 3; ep++) {
        const std::vector<SampleTile>& tiles = sample_tiles(ep);
        for (int number : sample_level_numbers()) {
            SCOPED_TRACE(testing::Message() << "episode " << ep + 1 << " level " << number);
            const SampleLevel level = sample_level(ep, number);
            const std::vector<uint8_t> file = encode_level_file(level);
            ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "sample"));
            for (const MinSize& m : minimum)
                if (m.number == number) {
                    EXPECT_GE(level_map.map_width, m.w);
                    EXPECT_GE(level_map.map_height, m.h);
                }
            int starts = 0, exits = 0, start_c = 0, start_r = 0;
            for (int r = 0; r < level_map.map_height; r++)
                for (int c = 0; c < level_map.map_width; c++) {
                    const uint16_t t = tile_at(c, r);
                    // An ASSERT, because the tile number is used as an index into tiles just below
                    // and again in the later checks.
                    ASSERT_LT(t, tiles.size());
                    // Info value 255 marks the player's start. The position is kept for the floor
                    // check further down.
                    if (info_at(c, r) == 255) starts++, start_c = c, start_r = r;
                    if (tiles[t].behavior == 17) exits++;
                }
            if (number <= 16 || number == 80) {
                EXPECT_EQ(starts, 1);
            }
            // Exit, floor and door checks apply to levels up to 16; the world map has had its
            // start counted by now.
            if (number > 16) continue;
            EXPECT_EQ(exits, 1);
            // The player starts in the open with a floor somewhere below.
            EXPECT_EQ(tiles[tile_at(start_c, start_r)].top, 0);
            bool floor = false;
            // Searches downwards from the row below the start and stops at the first tile with a
            // nonzero top.
            for (int r = start_r + 1; r < level_map.map_height && !floor; r++)
                floor = tiles[tile_at(start_c, r)].top != 0;
            EXPECT_TRUE(floor);
            // Both door halves carry the same lock.
            for (int r = 0; r + 1 < level_map.map_height; r++)
                for (int c = 0; c < level_map.map_width; c++) {
                    // The outer loop ends one row early so that r + 1 stays on the map.
                    const SampleTile& top = tiles[tile_at(c, r)];
                    if (top.role == ROLE_DOOR_TOP) {
                        EXPECT_EQ(tiles[tile_at(c, r + 1)].role, ROLE_DOOR_BOTTOM);
                    }
                }
        }
    }
    // Episode 3's sea creature starts on the path cell of the world map's middle column.
    ASSERT_TRUE([] {
        // Episodes count from 0 here, so 2 is episode 3. The loaded map stays in level_map for the
        // search below.
        const std::vector<uint8_t> file = encode_level_file(sample_level(2, 80));
        return load_level_bytes(file.data(), file.size(), "sample");
    }());
    // One matching cell anywhere in the middle column is enough; on a map 24 wide that is column
    // 12.
    bool path = false;
    for (int r = 0; r < level_map.map_height; r++)
        path = path || info_at(level_map.map_width / 2, r) == 0x2000;
    EXPECT_TRUE(path);
}
