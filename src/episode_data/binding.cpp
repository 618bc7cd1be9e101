// Binds the running episode: its handler slots, the tile-animation maps and the game tables,
// which the v1.31 executables hold at fixed offsets of their load module.
#include "episode_data/binding.h"

#include <vector>

#include "episode_data/episode_image.h"
#include "episode_data/exe_format.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/settings.h"

const int episode_tile_counts[3] = {611, 689, 715};
EpisodeBinding episode_binding;

namespace {

// Offsets of the tables in the load module of each v1.31 executable.
struct TableOffsets {
    uint32_t tile_anim; // the six tile tables follow each other, 2 x tiles bytes apart
    uint32_t scan_to_ascii, random_table, random_seed_table, item_points, key_glyphs, char_class;
    uint32_t fade_palette; // four palettes, 17 bytes apart
    uint32_t exit_screen;
    uint32_t help_text, story_text, end_text, previews_text; // 0: kept in files
};
const TableOffsets offsets[EPISODE_COUNT] = {
    {78072, 98560, 98729, 99025, 86134, 87198, 99103, 87384, 73856, 0, 0, 0, 0},
    {96296, 116748, 116917, 117213, 106434, 105262, 117291, 105448, 71552, 89024, 92864, 88128, 91040},
    {104648, 125692, 125861, 126157, 114819, 113866, 126235, 114052, 76480, 96720, 101328, 98720, 99552},
};

// The last table of every episode is char_class (256 bytes).
const uint32_t char_class_size = 256;

// The four tile-animation arrays, one block.
std::vector<uint16_t> tile_anim_block;

template <typename T> ImageTable<T> table_at(uint32_t offset) {
    ImageTable<T> t;
    t.bytes = episode_image.EpisodeImage + offset;
    return t;
}

void bind_common_tables(int ep) {
    const TableOffsets& o = offsets[ep];
    EpisodeBinding& b = episode_binding;
    const uint32_t stride = 2 * static_cast<uint32_t>(episode_tile_counts[ep]);
    // EpisodeImage comes from malloc and the tile tables sit at even offsets, so these u16
    // pointers are aligned.
    const uint16_t* tiles = reinterpret_cast<const uint16_t*>(episode_image.EpisodeImage + o.tile_anim);
    const uint32_t n = stride / 2;
    b.tile_anim = tiles;
    b.tile_behavior = tiles + n;
    b.tile_top = tiles + 2 * n;
    b.tile_right = tiles + 3 * n;
    b.tile_bottom = tiles + 4 * n;
    b.tile_left = tiles + 5 * n;
    b.scan_to_ascii = episode_image.EpisodeImage + o.scan_to_ascii;
    b.random_table = episode_image.EpisodeImage + o.random_table;
    b.random_seed_table = table_at<uint16_t>(o.random_seed_table);
    b.item_points = table_at<int16_t>(o.item_points);
    for (int i = 0; i < 4; i++)
        b.fade_palette[i] = episode_image.EpisodeImage + o.fade_palette + 17 * i;
    b.key_glyphs = episode_image.EpisodeImage + o.key_glyphs;
    b.char_class = episode_image.EpisodeImage + o.char_class;
    b.exit_screen = episode_image.EpisodeImage + o.exit_screen;
    b.image_help_text = o.help_text ? episode_image.EpisodeImage + o.help_text : nullptr;
    b.image_story_text = o.story_text ? episode_image.EpisodeImage + o.story_text : nullptr;
    b.image_end_text = o.end_text ? episode_image.EpisodeImage + o.end_text : nullptr;
    b.image_previews_text = o.previews_text ? episode_image.EpisodeImage + o.previews_text : nullptr;

    for (int i = 0; i < 4; i++)
        b.tile_anim_map[i] = tile_anim_block.data() + i * b.tile_anim_map_entries;
    b.show_opening = 1;
}

void bind_tables_1() {
    bind_common_tables(EPISODE_1);
    // Three packed 10-byte records {x i32, y i32, flag u16}, copied field by field.
    for (int i = 0; i < 3; i++) {
        const uint32_t at = 88286 + 10 * i;
        MapTeleport& t = episode_binding.map_teleports[i];
        t.x = static_cast<int32_t>(get_u32(episode_image.EpisodeImage, episode_image.episode_image_size, at));
        t.y = static_cast<int32_t>(
            get_u32(episode_image.EpisodeImage, episode_image.episode_image_size, at + 4));
        t.flag = static_cast<int16_t>(
            get_u16(episode_image.EpisodeImage, episode_image.episode_image_size, at + 8));
    }
    episode_binding.order_scene_x = table_at<int32_t>(90462);
    episode_binding.order_scene_y = table_at<int32_t>(90454);
    episode_binding.order_scene_sprite = table_at<int16_t>(90450);
    episode_binding.ending_path_1 = table_at<int16_t>(88446);
    episode_binding.ending_path_2 = table_at<int16_t>(88506);
    episode_binding.ending_path_3 = table_at<int16_t>(88678);
}

void bind_tables_2() {
    bind_common_tables(EPISODE_2);
    episode_binding.debris_sequence = table_at<uint16_t>(106198);
    episode_binding.debris_x = table_at<uint16_t>(106356);
    episode_binding.debris_y = table_at<uint16_t>(106374);
    episode_binding.debris_start = table_at<uint16_t>(106392);
}

void bind_tables_3() {
    bind_common_tables(EPISODE_3);
    episode_binding.flash_palette = episode_image.EpisodeImage + 114802;
}

} // namespace

void episode_binding_reset() {
    episode_binding = EpisodeBinding{};
    std::vector<uint16_t>().swap(tile_anim_block);
}

size_t episode_tables_end(int ep) {
    if (ep < EPISODE_1 || ep >= EPISODE_COUNT) return 0;
    return offsets[ep].char_class + char_class_size;
}

void set_data_ext(int ep) {
    static const char* const ext[EPISODE_COUNT] = {"LM1", "LM2", "LM3"};
    if (ep < EPISODE_1 || ep >= EPISODE_COUNT) return;
    std::memcpy(episode_binding.data_ext, ext[ep], 4);
}

void bind_episode() {
    const int ep = startup.episode;
    if (ep < EPISODE_1 || ep >= EPISODE_COUNT || !episode_image.EpisodeImage ||
        episode_image.episode_image_size < episode_tables_end(ep)) {
        host_log(LOG_ERROR, "The episode executable is too short for the game's tables\n");
        return;
    }
    static void (*const bind_tables[EPISODE_COUNT])() = {bind_tables_1, bind_tables_2, bind_tables_3};
    episode_binding.ep_bind_tables = bind_tables[ep];
    // Restoring a saved game or recording a demo; set once those screens exist.
    episode_binding.continue_game_action = nullptr;

    episode_binding.episode_tile_count = episode_tile_counts[ep];
    episode_binding.tile_anim_map_entries = episode_binding.episode_tile_count + 3;
    tile_anim_block.assign(4 * static_cast<size_t>(episode_binding.tile_anim_map_entries), 0);
    episode_binding.ep_bind_tables();
}

void build_tile_anim_map(int n) {
    if (!episode_binding.tile_anim || !episode_binding.tile_anim_map[0]) return;
    // The tables hold the episode's tiles only; a larger count from a graphics header is cut there.
    fill_tile_anim_map(reinterpret_cast<const uint8_t*>(episode_binding.tile_anim),
                       static_cast<size_t>(episode_binding.episode_tile_count), n,
                       episode_binding.tile_anim_map);
}

int to_upper(int c) {
    if (c == -1) return -1;
    c &= 0xFF;
    if (episode_binding.char_class && (episode_binding.char_class[c] & 8)) return c - 32;
    return c;
}
