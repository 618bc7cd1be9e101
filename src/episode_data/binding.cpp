// Binds the running episode: its handler slots, the tile-animation maps and the game tables,
// which the v1.31 executables hold at fixed offsets of their load module.
#include "episode_data/binding.h"

#include <vector>

#include "episode_data/episode_image.h"
#include "game/player.h"
#include "game/text_window.h"
#include "pc/timing.h"
#include "startup/bytes.h"
#include "startup/host.h"
#include "startup/settings.h"

char data_ext[4] = "LM1";
int episode_tile_count;
const int episode_tile_counts[3] = {611, 689, 715};
uint16_t* tile_anim_map[4];
int tile_anim_map_entries;

const uint16_t* tile_anim;
const uint16_t* tile_behavior;
const uint16_t* tile_top;
const uint16_t* tile_right;
const uint16_t* tile_bottom;
const uint16_t* tile_left;
const uint8_t* scan_to_ascii;
const uint8_t* random_table;
ImageTable<uint16_t> random_seed_table;
ImageTable<int16_t> item_points;
const uint8_t* fade_palette[4];
const uint8_t* key_glyphs;
const uint8_t* char_class;
const uint8_t* exit_screen;
uint8_t* image_help_text;
uint8_t* image_story_text;
uint8_t* image_end_text;
uint8_t* image_previews_text;

MapTeleport map_teleports[3];
ImageTable<int32_t> order_scene_x, order_scene_y;
ImageTable<int16_t> order_scene_sprite;
ImageTable<int16_t> ending_path_1, ending_path_2, ending_path_3;
ImageTable<uint16_t> debris_sequence, debris_x, debris_y, debris_start;
const uint8_t* flash_palette;

int16_t show_opening;

void (*ep_bind_tables)();
void (*ep_spawn_objects)();
void (*ep_player_contact)(Actor*, Actor*);
void (*ep_hint_message)();
void (*ep_status_window)();
void (*ep_high_score_hook)();
void (*ep_order_screen)(int);
void (*ep_order_redraw)();
void (*ep_ending)();
int (*ep_map_event)(int, Actor*, int, int);

int (*continue_game_action)();

namespace {

// Offsets of the tables in the load module of each v1.31 executable.
struct TableOffsets {
    uint32_t tile_anim; // the six tile tables follow each other, 2 x tiles bytes apart
    uint32_t scan_to_ascii, random_table, random_seed_table, item_points, key_glyphs, char_class;
    uint32_t fade_palette; // four palettes, 17 bytes apart
    uint32_t exit_screen;
    uint32_t help_text, story_text, end_text, previews_text; // 0: kept in files
};
const TableOffsets offsets[3] = {
    {78072, 98560, 98729, 99025, 86134, 87198, 99103, 87384, 73856, 0, 0, 0, 0},
    {96296, 116748, 116917, 117213, 106434, 105262, 117291, 105448, 71552, 89024, 92864, 88128, 91040},
    {104648, 125692, 125861, 126157, 114819, 113866, 126235, 114052, 76480, 96720, 101328, 98720, 99552},
};

// The last table of every episode is char_class (256 bytes).
const uint32_t char_class_size = 256;

std::vector<uint16_t> tile_anim_block;

template <typename T> ImageTable<T> table_at(uint32_t offset) {
    ImageTable<T> t;
    t.bytes = EpisodeImage + offset;
    return t;
}

void bind_common_tables(int ep) {
    const TableOffsets& o = offsets[ep];
    const uint32_t stride = 2 * static_cast<uint32_t>(episode_tile_counts[ep]);
    // EpisodeImage comes from malloc and the tile tables sit at even offsets, so these u16
    // pointers are aligned.
    const uint16_t* tiles = reinterpret_cast<const uint16_t*>(EpisodeImage + o.tile_anim);
    const uint32_t n = stride / 2;
    tile_anim = tiles;
    tile_behavior = tiles + n;
    tile_top = tiles + 2 * n;
    tile_right = tiles + 3 * n;
    tile_bottom = tiles + 4 * n;
    tile_left = tiles + 5 * n;
    scan_to_ascii = EpisodeImage + o.scan_to_ascii;
    random_table = EpisodeImage + o.random_table;
    random_seed_table = table_at<uint16_t>(o.random_seed_table);
    item_points = table_at<int16_t>(o.item_points);
    for (int i = 0; i < 4; i++)
        fade_palette[i] = EpisodeImage + o.fade_palette + 17 * i;
    key_glyphs = EpisodeImage + o.key_glyphs;
    char_class = EpisodeImage + o.char_class;
    exit_screen = EpisodeImage + o.exit_screen;
    image_help_text = o.help_text ? EpisodeImage + o.help_text : nullptr;
    image_story_text = o.story_text ? EpisodeImage + o.story_text : nullptr;
    image_end_text = o.end_text ? EpisodeImage + o.end_text : nullptr;
    image_previews_text = o.previews_text ? EpisodeImage + o.previews_text : nullptr;

    for (int i = 0; i < 4; i++)
        tile_anim_map[i] = tile_anim_block.data() + i * tile_anim_map_entries;
    window_center_x = 19;
    window_center_y = 11;
    show_opening = 1;
}

void bind_tables_1() {
    bind_common_tables(0);
    // Three packed 10-byte records {x i32, y i32, flag u16}, copied field by field.
    for (int i = 0; i < 3; i++) {
        const uint32_t at = 88286 + 10 * i;
        map_teleports[i].x = static_cast<int32_t>(get_u32(EpisodeImage, episode_image_size, at));
        map_teleports[i].y = static_cast<int32_t>(get_u32(EpisodeImage, episode_image_size, at + 4));
        map_teleports[i].flag = static_cast<int16_t>(get_u16(EpisodeImage, episode_image_size, at + 8));
    }
    order_scene_x = table_at<int32_t>(90462);
    order_scene_y = table_at<int32_t>(90454);
    order_scene_sprite = table_at<int16_t>(90450);
    ending_path_1 = table_at<int16_t>(88446);
    ending_path_2 = table_at<int16_t>(88506);
    ending_path_3 = table_at<int16_t>(88678);
}

void bind_tables_2() {
    bind_common_tables(1);
    debris_sequence = table_at<uint16_t>(106198);
    debris_x = table_at<uint16_t>(106356);
    debris_y = table_at<uint16_t>(106374);
    debris_start = table_at<uint16_t>(106392);
}

void bind_tables_3() {
    bind_common_tables(2);
    flash_palette = EpisodeImage + 114802;
}

} // namespace

// The episodes' own routines. Each slot is filled in here once the routine exists; until then
// it stays null.
const EpisodeHandlers episode_handlers[3] = {
    {bind_tables_1, nullptr, player_contact_1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {bind_tables_2, nullptr, player_contact_2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {bind_tables_3, nullptr, player_contact_3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

size_t episode_tables_end(int ep) {
    if (ep < 0 || ep > 2) return 0;
    return offsets[ep].char_class + char_class_size;
}

void set_data_ext(int ep) {
    static const char* const ext[3] = {"LM1", "LM2", "LM3"};
    if (ep < 0 || ep > 2) return;
    std::memcpy(data_ext, ext[ep], 4);
}

void bind_episode() {
    const int ep = episode;
    if (ep < 0 || ep > 2 || !EpisodeImage || episode_image_size < episode_tables_end(ep)) {
        host_log(LOG_ERROR, "The episode executable is too short for the game's tables\n");
        return;
    }
    const EpisodeHandlers& h = episode_handlers[ep];
    ep_bind_tables = h.bind_tables;
    ep_spawn_objects = h.spawn_objects;
    ep_player_contact = h.player_contact;
    ep_hint_message = h.hint_message;
    ep_status_window = h.status_window;
    ep_high_score_hook = h.high_score_hook;
    ep_order_screen = h.order_screen;
    ep_order_redraw = h.order_redraw;
    ep_ending = h.ending;
    ep_map_event = h.map_event;
    // Restoring a saved game or recording a demo; set once those screens exist.
    continue_game_action = nullptr;

    episode_tile_count = episode_tile_counts[ep];
    tile_anim_map_entries = episode_tile_count + 3;
    tile_anim_block.assign(4 * static_cast<size_t>(tile_anim_map_entries), 0);
    ep_bind_tables();
}

void build_tile_anim_map(int n) {
    if (!tile_anim || !tile_anim_map[0]) return;
    // The tables hold the episode's tiles only; a larger count from a graphics header must not
    // make the build read or write past them.
    if (n > episode_tile_count) n = episode_tile_count;
    uint16_t** map = tile_anim_map;
    int i = 0;
    while (i < n) {
        const uint16_t t = static_cast<uint16_t>(i);
        switch (tile_anim[i]) {
        case 1:
            for (int k = 0; k < 4; k++)
                map[k][i] = t;
            i += 1;
            break;
        case 2:
            map[0][i] = map[2][i] = t;
            map[1][i] = map[3][i] = t + 1;
            map[0][i + 1] = map[2][i + 1] = t + 1;
            map[1][i + 1] = map[3][i + 1] = t;
            i += 2;
            break;
        case 4:
            for (int j = 0; j < 4; j++)
                for (int k = 0; k < 4; k++)
                    map[k][i + j] = static_cast<uint16_t>(i + (j + k) % 4);
            i += 4;
            break;
        default:
            i += 1;
            break;
        }
    }
}

int to_upper(int c) {
    if (c == -1) return -1;
    c &= 0xFF;
    if (char_class && (char_class[c] & 8)) return c - 32;
    return c;
}
