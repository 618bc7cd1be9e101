// The sample-episode generator: the directory it writes, its options, its refusal to touch a
// copy of the game, and a generated episode read back through the game's own loading and
// binding. Also the tile design's promises to the level and graphics writers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "game/text_viewer.h"
#include "sample_episode/exe_writer.h"
#include "sample_episode/parts.h"
#include "sample_episode/sample_episode.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a scratch directory and drops the global episode image afterwards, also when
// an ASSERT has left the test before its own clean-up.
class SampleDir : public ScratchDir {
protected:
    void TearDown() override {
        test_state::drop_episode_image();
        ScratchDir::TearDown();
    }
    // Episode numbers start at 0 and directory names at 1, so ep 0 gives GAMEDATA/LUMO1, the place
    // the game's loader looks in.
    static std::string dir_of(int ep) { return "GAMEDATA/LUMO" + std::to_string(ep + 1); }
};

// Turns file contents read as a string into bytes, so that they can be compared with the
// generator's vectors.
std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The order of a directory iterator is unspecified, so comparing the result with a fixed list
// works only for a single entry, as it is used here. Storing a path as std::string relies on
// POSIX, where paths are made of char.
std::vector<std::string> listing_of(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename());
    return names;
}

} // namespace

TEST_F(SampleDir, WritesEachEpisodeAndTheGameLoadsAndBindsIt) {
    fill_episode_info();
    const char* ext[3] = {"LM1", "LM2", "LM3"};
    for (int ep = EPISODE_1; ep < EPISODE_COUNT; ep++) {
        SCOPED_TRACE("episode " + std::to_string(ep + 1));
        std::string error;
        ASSERT_TRUE(write_sample_episode(ep, dir_of(ep), error)) << error;
        const std::string exe = dir_of(ep) + "/LUMO" + std::to_string(ep + 1) + ".EXE";
        // No options are passed, so this also checks that the packed form is the default.
        EXPECT_EQ(fs::file_size(exe), episode_image.episode_info[ep].packed_size);
        for (const char* name : {"EGAHEAD.", "EGALATCH.", "EGASPRIT."})
            EXPECT_TRUE(fs::exists(dir_of(ep) + "/" + name + ext[ep])) << name;
        const bool sound_file = fs::exists(dir_of(ep) + "/SOUNDS." + ext[ep]);
        // Only episode 1 can have a separate sound file, and only if there is sample sound data at
        // all. The check works in both directions: a file that should not be there fails too.
        EXPECT_EQ(sound_file, ep == EPISODE_1 && !sample_sound_data(0).empty());
        if (sound_file) {
            EXPECT_EQ(bytes_of(read_file(dir_of(ep) + "/SOUNDS.LM1")), sample_sound_data(0));
        }

        ASSERT_TRUE(episode_present(ep));
        ASSERT_TRUE(load_episode_image(ep));
        // bind_episode takes no argument and works from global state, so the image must be loaded
        // and the episode number set before the call.
        startup.episode = ep;
        bind_episode();
        const std::vector<SampleTile>& tiles = sample_tiles(ep);
        // The sizes must agree before the loop, because the binding's count is used to index the
        // generator's tiles.
        ASSERT_EQ(static_cast<int>(tiles.size()), episode_binding.episode_tile_count);
        for (int t = 0; t < episode_binding.episode_tile_count; t++) {
            ASSERT_EQ(episode_binding.tile_anim[t], tiles[t].anim) << t;
            ASSERT_EQ(episode_binding.tile_behavior[t], tiles[t].behavior) << t;
            ASSERT_EQ(episode_binding.tile_top[t], tiles[t].top) << t;
            ASSERT_EQ(episode_binding.tile_right[t], tiles[t].right) << t;
            ASSERT_EQ(episode_binding.tile_bottom[t], tiles[t].bottom) << t;
            ASSERT_EQ(episode_binding.tile_left[t], tiles[t].left) << t;
        }
        if (ep > EPISODE_1) {
            // Episodes 2 and 3 carry the sound data and the four texts in the executable.
            const std::vector<uint8_t> sounds = sample_sound_data(ep);
            // Offsets of the sound data from the start of the loaded image. The bounds check below
            // has to come before the comparison, which would otherwise read past the image.
            const size_t sound_at = ep == EPISODE_2 ? 75568 : 80496;
            ASSERT_LE(sound_at + sounds.size(), episode_image.episode_image_size);
            EXPECT_EQ(std::memcmp(episode_image.EpisodeImage + sound_at, sounds.data(), sounds.size()), 0);
            // The word at offset 4 holds the total length of the sound data. It takes bytes 4 and
            // 5, so at least six bytes are needed to read it.
            if (sounds.size() >= 6) {
                EXPECT_EQ(get_u16(sounds.data(), sounds.size(), 4), sounds.size());
            }
            // The pointers lead straight into the loaded image, so they are valid only until the
            // image is freed at the end of the round.
            const struct {
                uint8_t* at;
                SampleText which;
            } texts[] = {{episode_binding.image_help_text, SAMPLE_TEXT_HELP},
                         {episode_binding.image_story_text, SAMPLE_TEXT_STORY},
                         {episode_binding.image_end_text, SAMPLE_TEXT_END},
                         {episode_binding.image_previews_text, SAMPLE_TEXT_PREVIEWS}};
            for (const auto& t : texts) {
                const std::string text = sample_text(ep, t.which);
                EXPECT_EQ(std::string(reinterpret_cast<char*>(t.at), text.size()), text);
                EXPECT_EQ(text.back(), 26);
                // Together with the check above, this shows that byte 26 occurs once, at the very
                // end. An earlier one would end the text too soon for a reader that stops at it.
                EXPECT_EQ(text.find(static_cast<char>(26)), text.size() - 1);
            }
        }
        // Frees the image before the next episode is loaded. The text pointers in the binding are
        // stale from here until bind_episode runs again.
        std::free(episode_image.EpisodeImage);
        episode_image.EpisodeImage = nullptr;
    }
}

// The letters of a text as written, without its blanks, line ends, forced breaks and heading
// marks.
std::string letters_of(const std::string& text) {
    // The end mark 0x1A is dropped along with the layout characters. What is left does not depend
    // on where lines are broken, so the source and the wrapped text can be compared.
    std::string letters;
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\x1f' && c != '\x1a' && c != '~') letters += c;
    return letters;
}

// Every sample text, prepared and wrapped as the viewer shows it, keeps every letter: a forced
// line end loses nothing of the line after it.
TEST(SampleTexts, TheViewerShowsEveryLetter) {
    for (int ep : {EPISODE_1, EPISODE_2, EPISODE_3})
        for (SampleText which : {SAMPLE_TEXT_HELP, SAMPLE_TEXT_STORY, SAMPLE_TEXT_END, SAMPLE_TEXT_PREVIEWS}) {
            SCOPED_TRACE(testing::Message() << "episode " << ep << " text " << which);
            const std::string source = sample_text(ep, which);
            // prepare_text works in the buffer it is given and returns the new length, so it gets
            // a copy and the source stays unchanged for the comparison.
            std::vector<uint8_t> buffer(source.begin(), source.end());
            const size_t size = prepare_text(buffer.data(), buffer.size());
            std::vector<LineEntry> table(200);
            // The 200 is the number of entries in the table and must match its size above; 38 is
            // the line width. A text that needed more lines would lose letters and fail the
            // comparison.
            wrap_text(buffer.data(), size, table.data(), 38, 200);
            std::string shown;
            for (const LineEntry& e : table) {
                // A negative start marks the end of the lines in use; the entries after it hold no
                // text.
                if (e.start < 0) break;
                shown += std::string(reinterpret_cast<const char*>(buffer.data()) + e.start, size_t(e.length));
            }
            EXPECT_EQ(letters_of(shown), letters_of(source));
        }
}

TEST_F(SampleDir, Options) {
    fill_episode_info();
    struct Case {
        const char* what;
        SampleOptions options;
        size_t size;
        // The loader version expected from the unpacker. Zero stands for an unpacked file:
        // unpacking must then fail and the reported version stay 0.
        int loader;
    };
    // Each variable changes one option and keeps the defaults for the rest, so a failure points to
    // a single option.
    SampleOptions unpacked, loader90, plain;
    unpacked.packed = false;
    loader90.loader_version = 90;
    plain.compressed_graphics = false;
    // The sizes are those of episode 3. Neither the loader version nor the graphics option changes
    // the size of the executable.
    const Case cases[] = {{"unpacked", unpacked, 127616, 0},
                          {"loader 0.90", loader90, 61599, 90},
                          {"plain graphics", plain, 61599, 91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The case's name serves as its folder. Each case needs its own, because the generator
        // refuses a folder that already holds game files.
        ASSERT_TRUE(write_sample_episode(2, c.what, c.options, error)) << error;
        const std::string exe = read_file(std::string(c.what) + "/LUMO3.EXE");
        EXPECT_EQ(exe.size(), c.size);
        std::vector<uint8_t> out;
        LzexeStats st;
        EXPECT_EQ(lzexe_unpack(reinterpret_cast<const uint8_t*>(exe.data()), exe.size(), out, &st),
                  c.loader != 0);
        EXPECT_EQ(st.loader_version, c.loader);
        // The graphics header's compression word: bit 1 latch, bit 0 sprites.
        const std::string head = read_file(std::string(c.what) + "/EGAHEAD.LM3");
        // The compression word takes bytes 46 and 47, so the header must be long enough before it
        // is read.
        ASSERT_GT(head.size(), 48u);
        const uint16_t compression = get_u16(reinterpret_cast<const uint8_t*>(head.data()), head.size(), 46);
        // 3 sets both bits, so latch and sprite graphics are switched together by the one option.
        EXPECT_EQ(compression, c.options.compressed_graphics ? 3 : 0);
    }
    std::string error;
    SampleOptions bad;
    // Only 90 and 91 are loader versions. Any other number has to give an error message and not
    // fall back to the default.
    bad.loader_version = 92;
    EXPECT_FALSE(write_sample_episode(0, "bad", bad, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SampleDir, RefusesAFolderWithGameFiles) {
    // Names of all three episodes in upper, lower and mixed case. Writing episode 1 must be
    // refused for each, so the check can depend neither on the episode asked for nor on the case
    // of the letters.
    const char* names[] = {"LUMO1.EXE",  "lumo2.exe",  "LUMO3.EXE",   "EGAHEAD.LM1", "egahead.lm2",
                           "SOUNDS.LM1", "Sounds.Lm3", "LEVEL01.LM1", "level80.lm2"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        fs::create_directories("copy");
        write_file(std::string("copy/") + name, "the user's file");
        std::string error;
        EXPECT_FALSE(write_sample_episode(0, "copy", error));
        // The message must contain the name as it is spelled on disk, so the user can find the
        // file that stopped the generator.
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_EQ(listing_of("copy"), std::vector<std::string>{name}); // nothing else written
        EXPECT_EQ(read_file(std::string("copy/") + name), "the user's file");
        // Empties the place for the next name, so each file is tested as the only one in its
        // folder.
        fs::remove_all("copy");
    }
    // Other files do not stop it.
    fs::create_directories("other");
    write_file("other/README.TXT", "notes");
    // This name resembles the game's files but is not one of the protected kinds, so a check on
    // the first letters alone would be too strict.
    write_file("other/LUMO.CFG", "x");
    std::string error;
    EXPECT_TRUE(write_sample_episode(0, "other", error)) << error;
    EXPECT_TRUE(fs::exists("other/LUMO1.EXE"));
    // And a folder it has written is a copy of the game now.
    EXPECT_FALSE(write_sample_episode(0, "other", error));
}

namespace {

// A tile without any effect on the player: no behaviour and no solid side. Each side value other
// than zero counts as solid.
bool plain_tile(const SampleTile& t) { return t.behavior == 0 && !t.top && !t.right && !t.bottom && !t.left; }

} // namespace

// The tile numbers the game's code writes or draws by number have the role that code expects.
TEST(SampleTiles, NamedTilesDoWhatTheCodeExpects) {
    struct Case {
        int episode; // -1: episodes 1 and 2
        int tile;
        uint16_t role;
        int16_t behavior;
        uint16_t top;
    };
    // Tiles are listed by number because the numbers are fixed in the game's code. Moving a tile
    // in the design breaks this table even if the tile itself is unchanged.
    const Case cases[] = {
        {-1, 143, ROLE_SKY, 0, 0},
        {-1, 276, ROLE_SKY, 0, 0},
        {-1, 160, ROLE_EXIT_DOOR, 0, 0},
        {-1, 270, ROLE_BRIDGE, 0, 1},
        {-1, 271, ROLE_LIGHT_SWITCH, 23, 0},
        {-1, 480, ROLE_SWITCH, 23, 0},
        {-1, 493, ROLE_SWITCH, 23, 0},
        {-1, 479, ROLE_SHAKE_TRIGGER, 0, 0},
        {-1, 77, ROLE_MAP_DONE, 0, 0},
        {-1, 81, ROLE_MAP_DONE, 0, 0},
        {-1, 414, ROLE_ICON, 0, 0},
        {-1, 427, ROLE_ICON, 0, 0},
        {0, 315, ROLE_USED_MESSAGE, 0, 0},
        {0, 434, ROLE_USED_MESSAGE, 0, 0},
        {0, 325, ROLE_TELEPORTER, 0, 0},
        {0, 99, ROLE_TELEPORTER, 0, 0},
        {0, 338, ROLE_TELEPORTER, 0, 0},
        {0, 345, ROLE_TELEPORTER, 0, 0},
        {0, 326, ROLE_SHIP_PART, 11, 0},
        {0, 329, ROLE_SHIP_PART, 14, 0},
        {0, 321, ROLE_ICON, 0, 0},
        {0, 451, ROLE_ICON, 0, 0},
        {0, 155, ROLE_SCRIPTED, 0, 1},
        {0, 491, ROLE_SCRIPTED, 0, 1},
        {1, 546, ROLE_SCRIPTED, 0, 1},
        {1, 533, ROLE_SCRIPTED, 0, 1},
        {2, 0, ROLE_SKY, 0, 0},
        {2, 13, ROLE_SKY, 0, 0},
        {2, 169, ROLE_SKY, 0, 0},
        {2, 257, ROLE_EXIT_DOOR, 0, 0},
        {2, 246, ROLE_EXIT_DOOR, 0, 0},
        {2, 270, ROLE_BRIDGE, 0, 1},
        {2, 271, ROLE_LIGHT_SWITCH, 23, 0},
        {2, 480, ROLE_SWITCH, 23, 0},
        {2, 493, ROLE_SWITCH, 23, 0},
        {2, 56, ROLE_MAP_DONE, 0, 0},
        {2, 52, ROLE_MAP_DONE, 0, 0},
        {2, 130, ROLE_TELEPORTER, 0, 0},
        {2, 134, ROLE_TELEPORTER, 0, 0},
        {2, 214, ROLE_ICON, 0, 0},
        {2, 220, ROLE_ICON, 0, 0},
        {2, 618, ROLE_SCRIPTED, 0, 1},
        {2, 622, ROLE_SCRIPTED, 0, 1},
        {2, 471, ROLE_SCRIPTED, 0, 1},
        {2, 430, ROLE_SCRIPTED, 0, 1},
        {2, 597, ROLE_SCRIPTED, 0, 0},
    };
    // An episode of -1 makes the inner loop run over 0 and 1; any other value runs it once for
    // that episode. This relies on EPISODE_1 being 0.
    for (const Case& c : cases)
        for (int ep = c.episode < EPISODE_1 ? 0 : c.episode; ep <= (c.episode < EPISODE_1 ? 1 : c.episode);
             ep++) {
            // The index is not checked here. The highest numbers in the table are 493, 546 and
            // 622, below the tile counts of 611, 689 and 715 that the next test requires.
            const SampleTile& t = sample_tiles(ep)[static_cast<size_t>(c.tile)];
            EXPECT_EQ(t.role, c.role) << "episode " << ep + 1 << " tile " << c.tile;
            EXPECT_EQ(static_cast<int16_t>(t.behavior), c.behavior)
                << "episode " << ep + 1 << " tile " << c.tile;
            EXPECT_EQ(t.top, c.top) << "episode " << ep + 1 << " tile " << c.tile;
            // Every tile in the table must stay still, with an animation value of 1.
            EXPECT_EQ(t.anim, 1) << "episode " << ep + 1 << " tile " << c.tile;
        }
}

TEST(SampleTiles, DesignRules) {
    const size_t counts[3] = {611, 689, 715};
    for (int ep = EPISODE_1; ep < EPISODE_COUNT; ep++) {
        SCOPED_TRACE("episode " + std::to_string(ep + 1));
        const std::vector<SampleTile>& tiles = sample_tiles(ep);
        ASSERT_EQ(tiles.size(), counts[ep]);
        EXPECT_TRUE(plain_tile(tiles[0]));
        // One counter for each behaviour from 0 to 28. The range is asserted before the counter is
        // used, so a wrong value ends the test and does not write outside the array.
        int behaviours[29] = {};
        for (size_t i = 0; i < tiles.size(); i++) {
            const SampleTile& t = tiles[i];
            // Read as a signed 16-bit number, so a stored 0xFFFE counts as -2, the masked
            // foreground kind.
            const int16_t b = static_cast<int16_t>(t.behavior);
            ASSERT_GE(b, -2) << i;
            ASSERT_LE(b, 28) << i;
            if (b > 0) behaviours[b]++;
            // A masked foreground tile is followed by its mask.
            if (b == -2) {
                // A masked tile may not be the last one, since its mask is the entry after it. The
                // assertion also protects the access below.
                ASSERT_LT(i + 1, tiles.size());
                EXPECT_EQ(tiles[i + 1].role, ROLE_MASK) << i;
            }
            // A locked door's bottom half is the next tile.
            if (b >= 2 && b <= 5) {
                EXPECT_EQ(tiles[i + 1].role, ROLE_DOOR_BOTTOM) << i;
            }
            // Floor kinds 1 to 3 only.
            EXPECT_LE(t.top, 3) << i;
            // Episode 3 clears a cell to the first tile of its group of 13: items sit on plain ones.
            if (ep == EPISODE_3 &&
                ((b >= 6 && b <= 10) || (b >= 15 && b <= 16) || (b >= 18 && b <= 21) || b >= 27)) {
                // The integer division drops the remainder first, which gives the start of the
                // group: tile 200 lies in group 15, whose first tile is 195.
                EXPECT_TRUE(plain_tile(tiles[i / 13 * 13])) << i;
            }
        }
        // Every behaviour the episode has is on some tile.
        std::vector<int> wanted = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 15,
                                   16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
        if (ep == EPISODE_1) wanted.insert(wanted.end(), {11, 12, 13, 14});
        if (ep == EPISODE_3) wanted.insert(wanted.end(), {27, 28});
        for (int b : wanted)
            EXPECT_GT(behaviours[b], 0) << "behaviour " << b;
        if (ep != EPISODE_1) {
            // Counts cannot be negative, so a sum of zero means that none of the four kinds is
            // used.
            EXPECT_EQ(behaviours[11] + behaviours[12] + behaviours[13] + behaviours[14], 0);
        }
    }
}
