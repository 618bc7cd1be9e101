// Episode binding: the tables of each episode at their offsets of a generated load module, the
// episode constants and slots, the tile-animation maps and to_upper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "sample_episode/exe_writer.h"
#include "sample_episode/parts.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

// Installs an image as EpisodeImage (as load_episode_image leaves it) and binds episode ep.
class Bound : public ::testing::Test {
protected:
    // Order matters: the image, its size and the episode number are set before bind_episode, which
    // takes no arguments and reads them from the globals. The block comes from malloc so that the
    // free at the next install matches it, and free accepts null when no image is held yet.
    // Pointers taken from an earlier install dangle afterwards.
    void install(int ep, const std::vector<uint8_t>& image) {
        std::free(episode_image.EpisodeImage);
        episode_image.EpisodeImage = static_cast<uint8_t*>(std::malloc(image.size()));
        std::memcpy(episode_image.EpisodeImage, image.data(), image.size());
        episode_image.episode_image_size = image.size();
        startup.episode = ep;
        bind_episode();
    }
    // If the module cannot be built, ASSERT_TRUE leaves this helper before install, so a
    // half-built module is never bound.
    void bind_sample(int ep) {
        std::string error;
        ASSERT_TRUE(build_load_module(ep, module_, error)) << error;
        install(ep, module_);
    }
    void TearDown() override { test_state::drop_episode_image(); }
    // Turns a bound pointer back into its offset in the installed image. The result means
    // something only for pointers into the current image, so null bindings are compared with
    // nullptr instead.
    size_t at(const void* p) const {
        return static_cast<size_t>(static_cast<const uint8_t*>(p) - episode_image.EpisodeImage);
    }
    // Separate copy of the installed bytes, so a test can work out an expected value without going
    // through the binding.
    std::vector<uint8_t> module_;
};

} // namespace

TEST_F(Bound, TablesOfEachEpisodeAtTheirOffsets) {
    // Byte offsets from the start of the load module, except tiles, which is a count. A 0 for
    // help, story, end or previews stands for a text that episode 1 does not bind, and is never
    // compared.
    struct Offsets {
        size_t tile_anim, scan, random, seeds, points, glyphs, classes, fade, exit;
        size_t help, story, end, previews;
        int tiles;
    };
    // Some distances are the same in the three rows and help when checking an edit: random is scan
    // + 169, seeds is random + 296, classes is seeds + 78 and fade is glyphs + 186. For episode 1
    // that gives 98560, 98729, 99025 and 99103.
    const Offsets expected[3] = {
        {78072, 98560, 98729, 99025, 86134, 87198, 99103, 87384, 73856, 0, 0, 0, 0, 611},
        {96296, 116748, 116917, 117213, 106434, 105262, 117291, 105448, 71552, 89024, 92864, 88128, 91040,
         689},
        {104648, 125692, 125861, 126157, 114819, 113866, 126235, 114052, 76480, 96720, 101328, 98720, 99552,
         715},
    };
    for (int ep = 0; ep < 3; ep++) {
        SCOPED_TRACE("episode " + std::to_string(ep + 1));
        const Offsets& o = expected[ep];
        bind_sample(ep);
        EXPECT_EQ(episode_binding.episode_tile_count, o.tiles);
        EXPECT_EQ(at(episode_binding.tile_anim), o.tile_anim);
        // The six tile tables lie end to end with one 16-bit entry per tile, so each starts 2 *
        // tiles bytes after the one before. With 611 tiles, behavior is at 78072 + 1222 = 79294
        // and left at 78072 + 6110 = 84182.
        EXPECT_EQ(at(episode_binding.tile_behavior), o.tile_anim + 2 * o.tiles);
        EXPECT_EQ(at(episode_binding.tile_top), o.tile_anim + 4 * o.tiles);
        EXPECT_EQ(at(episode_binding.tile_right), o.tile_anim + 6 * o.tiles);
        EXPECT_EQ(at(episode_binding.tile_bottom), o.tile_anim + 8 * o.tiles);
        EXPECT_EQ(at(episode_binding.tile_left), o.tile_anim + 10 * o.tiles);
        EXPECT_EQ(at(episode_binding.scan_to_ascii), o.scan);
        EXPECT_EQ(at(episode_binding.random_table), o.random);
        // Compared through the raw byte pointer. The seeds start at an odd offset in each episode
        // (99025, 117213, 126157), where a plain 16-bit pointer would be misaligned.
        EXPECT_EQ(at(episode_binding.random_seed_table.bytes), o.seeds);
        EXPECT_EQ(at(episode_binding.item_points.bytes), o.points);
        EXPECT_EQ(at(episode_binding.key_glyphs), o.glyphs);
        EXPECT_EQ(at(episode_binding.char_class), o.classes);
        // Four palettes of 17 bytes each, back to back: for episode 1 the last one starts at 87384
        // + 51 = 87435.
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(at(episode_binding.fade_palette[i]), o.fade + 17 * i);
        EXPECT_EQ(at(episode_binding.exit_screen), o.exit);
        if (ep == 0) {
            EXPECT_EQ(episode_binding.image_help_text, nullptr);
            EXPECT_EQ(episode_binding.image_story_text, nullptr);
            EXPECT_EQ(episode_binding.image_end_text, nullptr);
            EXPECT_EQ(episode_binding.image_previews_text, nullptr);
        } else {
            EXPECT_EQ(at(episode_binding.image_help_text), o.help);
            EXPECT_EQ(at(episode_binding.image_story_text), o.story);
            EXPECT_EQ(at(episode_binding.image_end_text), o.end);
            EXPECT_EQ(at(episode_binding.image_previews_text), o.previews);
        }

        // A few values, read through the bound tables, against our own design.
        const std::vector<SampleTile>& tiles = sample_tiles(ep);
        // 610 is the last tile of episode 1, the smallest set, so the same list is in range for
        // the three episodes.
        for (int t : {0, 13, 143, 270, 480, 610}) {
            EXPECT_EQ(episode_binding.tile_anim[t], tiles[t].anim) << "tile " << t;
            EXPECT_EQ(episode_binding.tile_behavior[t], tiles[t].behavior) << "tile " << t;
            EXPECT_EQ(episode_binding.tile_top[t], tiles[t].top) << "tile " << t;
            EXPECT_EQ(episode_binding.tile_left[t], tiles[t].left) << "tile " << t;
        }
        // Indexed by PC keyboard scan code: 0x1C is Enter, 0x39 the space bar and 0x1E the A key.
        EXPECT_EQ(episode_binding.scan_to_ascii[0x1C], 13);
        EXPECT_EQ(episode_binding.scan_to_ascii[0x39], ' ');
        EXPECT_EQ(episode_binding.scan_to_ascii[0x1E], 'a');
        EXPECT_EQ(episode_binding.item_points[0], 100);
        EXPECT_EQ(episode_binding.item_points[4], 5000);
        // Entry 16 lies 32 bytes into a table of 16-bit values. The expected value is read from
        // module_, so a wrong base or a wrong byte order in the table object would show.
        EXPECT_EQ(episode_binding.random_seed_table[16],
                  get_u16(module_.data(), module_.size(), o.seeds + 32));
        EXPECT_EQ(episode_binding.fade_palette[3][15], 0x17);                 // full brightness: white
        EXPECT_EQ(episode_binding.fade_palette[0][15], 0);                    // darkest: black
        // The index skips 7 leading bytes, then 3 rows of 80 two-byte cells and 4 more cells: 7 +
        // 480 + 8 = 495. 0xC9 is the double-line corner in the PC character set.
        EXPECT_EQ(episode_binding.exit_screen[7 + 2 * 80 * 3 + 2 * 4], 0xC9); // the box's top-left corner
        EXPECT_EQ(episode_binding.show_opening, 1);
        // The 3 extra entries take the overflow of a four-tile group that starts on the last tile.
        // The four phase maps share one block, so with 611 tiles each map has 614 entries and map
        // 3 starts 1842 entries after map 0.
        EXPECT_EQ(episode_binding.tile_anim_map_entries, o.tiles + 3);
        EXPECT_EQ(episode_binding.tile_anim_map[1], episode_binding.tile_anim_map[0] + o.tiles + 3);
        EXPECT_EQ(episode_binding.tile_anim_map[3], episode_binding.tile_anim_map[0] + 3 * (o.tiles + 3));
        EXPECT_NE(episode_binding.ep_bind_tables, nullptr);
    }
}

TEST_F(Bound, EpisodeSpecificTables) {
    bind_sample(0);
    const SampleTeleport* tp = sample_teleports();
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(episode_binding.map_teleports[i].x, tp[i].x);
        EXPECT_EQ(episode_binding.map_teleports[i].y, tp[i].y);
        EXPECT_EQ(episode_binding.map_teleports[i].flag, static_cast<int16_t>(tp[i].kind));
    }
    // The gaps show the entry sizes: two 16-bit sprites fill 90450 to 90454, and two 32-bit y
    // values fill 90454 to 90462. The x values need 32 bits as well, since 0x12000 does not fit in
    // 16.
    EXPECT_EQ(at(episode_binding.order_scene_x.bytes), 90462u);
    EXPECT_EQ(at(episode_binding.order_scene_y.bytes), 90454u);
    EXPECT_EQ(at(episode_binding.order_scene_sprite.bytes), 90450u);
    EXPECT_EQ(episode_binding.order_scene_sprite[1], 88);
    EXPECT_EQ(episode_binding.order_scene_x[1], 0x12000);
    EXPECT_EQ(at(episode_binding.ending_path_1.bytes), 88446u);
    EXPECT_EQ(at(episode_binding.ending_path_2.bytes), 88506u);
    EXPECT_EQ(at(episode_binding.ending_path_3.bytes), 88678u);
    // Each path ends with its first entry whose dx + dy is 0, before the next table.
    const ImageTable<int16_t>* paths[3] = {&episode_binding.ending_path_1, &episode_binding.ending_path_2,
                                           &episode_binding.ending_path_3};
    // Number of (dx, dy) pairs, 4 bytes each, between a path's start and the next table: (88506 -
    // 88446) / 4 = 15, (88678 - 88506) / 4 = 43, and (90450 - 88678) / 4 = 443 up to the order
    // scene sprites.
    const int room[3] = {15, 43, 443};
    for (int p = 0; p < 3; p++) {
        int k = 0;
        // The bound is tested first, so the scan never reads pairs of the following table. The sum
        // decides, not the two values singly: a pair such as (4, -4) would end the path too.
        while (k < room[p] && (*paths[p])[2 * k] + (*paths[p])[2 * k + 1] != 0)
            k++;
        // k equal to the room means that no end entry was found before the next table.
        EXPECT_LT(k, room[p]) << "path " << p + 1;
        EXPECT_GT(k, 5) << "path " << p + 1;
    }

    // Installing episode 2 frees episode 1's image, so its offsets had to be checked before this
    // call.
    bind_sample(1);
    EXPECT_EQ(at(episode_binding.debris_sequence.bytes), 106198u);
    EXPECT_EQ(at(episode_binding.debris_x.bytes), 106356u);
    EXPECT_EQ(at(episode_binding.debris_y.bytes), 106374u);
    EXPECT_EQ(at(episode_binding.debris_start.bytes), 106392u);
    // Every sequence entry that a piece can reach (59 - start) lies inside the sequence table,
    // and names one of the four debris sprites or none.
    for (int i = 0; i < 9; i++) {
        // A start above 59 would leave the loop below without a single pass, and the entries would
        // go unchecked. With a start of 0 the loop reads entries 0 to 59, within the 79 that fit
        // between 106198 and 106356.
        EXPECT_LE(episode_binding.debris_start[i], 59);
        for (int t = 0; t <= 59 - episode_binding.debris_start[i]; t++)
            EXPECT_TRUE(episode_binding.debris_sequence[t] < 4 ||
                        episode_binding.debris_sequence[t] == 0xFFFF);
    }
    EXPECT_EQ(episode_binding.ep_map_event, nullptr);
    // The texts end with the byte 26 before the next table.
    for (uint8_t* text : {episode_binding.image_help_text, episode_binding.image_story_text,
                          episode_binding.image_end_text, episode_binding.image_previews_text}) {
        // 800 bytes is less than the smallest distance from one of these texts to the next, 89024
        // - 88128 = 896, so a 26 found here belongs to the text itself. 26 is the DOS end-of-file
        // character.
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(text, 26, 800));
        EXPECT_NE(end, nullptr);
    }

    bind_sample(2);
    // The palette has 17 entries of one byte, so index 16 is its last and 114802 + 17 = 114819 is
    // where the item points begin.
    EXPECT_EQ(at(episode_binding.flash_palette), 114802u);
    EXPECT_EQ(episode_binding.flash_palette[0], 0x17);
    EXPECT_EQ(episode_binding.flash_palette[16], 0x17);
    EXPECT_EQ(at(episode_binding.item_points.bytes),
              114819u); // right after the flash palette, at an odd offset
    EXPECT_EQ(episode_binding.item_points[2], 500);
}

TEST_F(Bound, ImageTooShortForTheTablesBindsNothing) {
    for (int ep = 0; ep < 3; ep++) {
        SCOPED_TRACE("episode " + std::to_string(ep + 1));
        // Cleared on each pass because the full-length install at the end of the previous pass
        // leaves the pointers set, and the null checks below would then fail.
        episode_binding.tile_anim = nullptr;
        episode_binding.char_class = nullptr;
        episode_binding.ep_bind_tables = nullptr;
        // One byte short of the end. The tile tables would still fit completely, yet tile_anim
        // must stay null: the length is judged before the first pointer is set, never table by
        // table.
        install(ep, std::vector<uint8_t>(episode_tables_end(ep) - 1, 0));
        EXPECT_EQ(episode_binding.tile_anim, nullptr);
        EXPECT_EQ(episode_binding.char_class, nullptr);
        EXPECT_EQ(episode_binding.ep_bind_tables, nullptr);
        // Exactly long enough. The zero bytes are accepted, so binding depends on the length and
        // not on the contents.
        install(ep, std::vector<uint8_t>(episode_tables_end(ep), 0));
        EXPECT_NE(episode_binding.char_class, nullptr);
    }
    // Each end is the character class table's offset plus its 256 bytes, for example 99103 + 256 =
    // 99359.
    EXPECT_EQ(episode_tables_end(0), 99359u);
    EXPECT_EQ(episode_tables_end(1), 117547u);
    EXPECT_EQ(episode_tables_end(2), 126491u);
}

TEST_F(Bound, ResetForgetsTheEpisode) {
    // Episode 2 binds the help text, which episode 1 leaves null, so the null check after the
    // reset proves something.
    bind_sample(EPISODE_2);
    // Given a value by hand so that the check below can tell a cleared hook from one that was
    // never set.
    episode_binding.ep_spawn_objects = [] {};
    episode_binding_reset();
    EXPECT_EQ(episode_binding.tile_behavior, nullptr);
    EXPECT_EQ(episode_binding.random_table, nullptr);
    EXPECT_FALSE(episode_binding.item_points);
    EXPECT_EQ(episode_binding.image_help_text, nullptr);
    EXPECT_EQ(episode_binding.tile_anim_map[0], nullptr);
    EXPECT_EQ(episode_binding.episode_tile_count, 0);
    EXPECT_EQ(episode_binding.ep_bind_tables, nullptr);
    EXPECT_EQ(episode_binding.ep_spawn_objects, nullptr);
    EXPECT_STREQ(episode_binding.data_ext, "LM1");
    // What reads the tables falls back as before any binding.
    EXPECT_EQ(to_upper('a'), 'a');
    // With no map allocated the call must return without writing, whatever tile count it is given.
    build_tile_anim_map(689); // nothing to build into
    EXPECT_EQ(episode_binding.tile_anim_map[0], nullptr);
}

TEST_F(Bound, TileAnimationMapForEachFrameCount) {
    // Episode 1's tables in an otherwise empty image, with frame counts of our own.
    std::vector<uint8_t> image(episode_tables_end(0), 0);
    const int n = 611;
    // Read from tile 0: a single, a pair at 1 and 2, a group of four at 3 to 6, an unsupported 3,
    // a single, a 0, and a pair at 10 and 11. Unsupported counts advance by one tile only, which
    // is why tile 8 is still mapped to itself.
    const std::vector<uint16_t> counts = {1, 2, 2, 4, 4, 4, 4, 3, 1, 0, 2, 2};
    for (size_t i = 0; i < counts.size(); i++)
        image[78072 + 2 * i] = static_cast<uint8_t>(counts[i]);
    // A group of four starting at the second-to-last tile runs past the tiles: written whole.
    image[78072 + 2 * (n - 2)] = 4;
    // Tile 608 is a single, so the group written from 609 must leave it alone. Tile 610 keeps
    // count 0 but is covered as the group's second member.
    image[78072 + 2 * (n - 3)] = 1;
    install(0, image);
    build_tile_anim_map(n);

    struct Case {
        int tile;
        uint16_t phases[4];
    };
    // Worked example for tile 4, the second of the group at 3 (i = 3, j = 1): phase 2 gives 3 + 3
    // = 6, and phase 3 wraps to 3 + (4 mod 4) = 3. For tile 610 (i = 609, j = 1), phase 2 gives
    // 612.
    const Case cases[] = {
        {0, {0, 0, 0, 0}}, // one frame: itself in every phase
        {1, {1, 2, 1, 2}}, // pair (t, t+1)
        {2, {2, 1, 2, 1}}, // and (t+1, t)
        {3, {3, 4, 5, 6}}, // group of four: i + (j + k) mod 4
        {4, {4, 5, 6, 3}},
        {5, {5, 6, 3, 4}},
        {6, {6, 3, 4, 5}},
        {7, {0, 0, 0, 0}}, // any other count writes nothing
        {8, {8, 8, 8, 8}},
        {9, {0, 0, 0, 0}}, // count 0: nothing either
        {10, {10, 11, 10, 11}},
        {11, {11, 10, 11, 10}},
        {n - 3, {608, 608, 608, 608}},
        {n - 2, {609, 610, 611, 612}},
        {n - 1, {610, 611, 612, 609}},
        {n, {611, 612, 609, 610}}, // spare entries past the tiles
        {n + 1, {612, 609, 610, 611}},
    };
    for (const Case& c : cases)
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(episode_binding.tile_anim_map[k][c.tile], c.phases[k])
                << "tile " << c.tile << " phase " << k;

    // A tile count beyond the episode's (a damaged graphics header) builds only the episode's tiles.
    build_tile_anim_map(60000);
    // Tile 609 still shows 610 in phase 1. Taking 60000 at its word would write far past the 614
    // entries of each map.
    EXPECT_EQ(episode_binding.tile_anim_map[1][n - 2], 610);
}

TEST_F(Bound, TileAnimationMapOfTheSampleDesign) {
    for (int ep = 0; ep < 3; ep++) {
        bind_sample(ep);
        build_tile_anim_map(episode_binding.episode_tile_count);
        const std::vector<SampleTile>& tiles = sample_tiles(ep);
        // Walking the design as the build does never lands inside a group, and every tile of a
        // group shows only tiles of that group, itself in phase 0.
        int i = 0;
        while (i < episode_binding.episode_tile_count) {
            const int frames = tiles[i].anim;
            // Must stop the test rather than just record a failure: a count of 0 would never
            // advance i, and the loop would not end.
            ASSERT_TRUE(frames == 1 || frames == 2 || frames == 4) << "episode " << ep + 1 << " tile " << i;
            for (int j = 0; j < frames; j++) {
                // Checked before tiles[i + j] is read. It also shows that no group of the sample
                // design needs the spare entries.
                ASSERT_LT(i + j, episode_binding.episode_tile_count);
                EXPECT_EQ(tiles[i + j].anim, frames) << "episode " << ep + 1 << " tile " << i + j;
                EXPECT_EQ(episode_binding.tile_anim_map[0][i + j], i + j);
                for (int k = 0; k < 4; k++) {
                    EXPECT_GE(episode_binding.tile_anim_map[k][i + j], i);
                    EXPECT_LT(episode_binding.tile_anim_map[k][i + j], i + frames);
                }
            }
            i += frames;
        }
    }
}

TEST_F(Bound, ToUpperFollowsTheEpisodesCharacterClasses) {
    bind_sample(2);
    struct Case {
        int in, out;
    };
    // '{' follows 'z' directly and guards the upper end of the range. 0x100 + 'b' gives 'B', so
    // only the low byte counts for a letter, while -1 comes back unchanged instead of being cut to
    // 0xFF.
    const Case cases[] = {{'a', 'A'}, {'z', 'Z'}, {'m', 'M'}, {'A', 'A'}, {'Z', 'Z'},         {'0', '0'},
                          {'9', '9'}, {' ', ' '}, {'{', '{'}, {-1, -1},   {0x100 + 'b', 'B'}, {0xE0, 0xE0}};
    for (const Case& c : cases)
        EXPECT_EQ(to_upper(c.in), c.out) << c.in;
    // Only the table decides: a character it marks as lower case is lowered by 32.
    episode_image.EpisodeImage[126235 + 0xE0] = 8;
    EXPECT_EQ(to_upper(0xE0), 0xC0);
    episode_image.EpisodeImage[126235 + 'q'] = 0;
    EXPECT_EQ(to_upper('q'), 'q');
}

TEST_F(Bound, DataExtension) {
    const char* expected[3] = {"LM1", "LM2", "LM3"};
    for (int ep = 0; ep < 3; ep++) {
        set_data_ext(ep);
        EXPECT_STREQ(episode_binding.data_ext, expected[ep]);
    }
    // The extension is global and TearDown only drops the image, so it is put back to LM1 for
    // later tests.
    set_data_ext(0);
}
