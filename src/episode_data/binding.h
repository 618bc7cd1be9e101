// The episode's handler slots and the game tables pointed into EpisodeImage.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the game's tables are read as little-endian values");

struct Actor;

// A table of 16- or 32-bit little-endian values inside EpisodeImage, read in place. Several of
// the game's tables lie at odd offsets, so values are fetched with memcpy rather than through a
// typed pointer (which would be a misaligned access).
template <typename T> struct ImageTable {
    const uint8_t* bytes = nullptr;
    T operator[](size_t i) const {
        T v;
        std::memcpy(&v, bytes + i * sizeof(T), sizeof(T));
        return v;
    }
    explicit operator bool() const { return bytes != nullptr; }
};

extern const int episode_tile_counts[3]; // 611, 689, 715

// Episode 1: the world map's teleport records, copied out of the image at binding time
// (entry 2 is the arrival point of the second exit). The world map reads this table.
struct MapTeleport {
    int32_t x, y; // position units
    int16_t flag; // 0 or 1: which set of teleporter tiles
};

struct EpisodeBinding {
    // Episode constants.
    char data_ext[4] = "LM1";   // "LM1", "LM2" or "LM3"
    int episode_tile_count = 0; // 611, 689 or 715 (entries of each tile table)

    // Four arrays (animation phases 0..3) of tile_anim_map_entries tile numbers each, one
    // block. Each array has 3 spare entries past the episode's tiles, so that an animation
    // group starting at the last tile is written whole.
    uint16_t* tile_anim_map[4] = {};
    int tile_anim_map_entries = 0;

    // Tables inside EpisodeImage, bound by bind_episode. The six tile tables (u16 per tile, at
    // even offsets) are read through plain pointers; the other tables of 16- or 32-bit values
    // use ImageTable, as several of them lie at odd offsets.
    const uint16_t* tile_anim = nullptr;     // frame count per tile: 1, 2 or 4
    const uint16_t* tile_behavior = nullptr; // behaviour code per tile, read as signed (negative: foreground)
    const uint16_t* tile_top = nullptr;      // floor kind when landed on from above (0: not solid)
    const uint16_t* tile_right = nullptr;    // solid on its right side
    const uint16_t* tile_bottom = nullptr;   // solid against upward motion
    const uint16_t* tile_left = nullptr;     // solid on its left side
    const uint8_t* scan_to_ascii = nullptr;  // 128 bytes: character per scan code, 0 = none
    const uint8_t* random_table = nullptr;   // 256 bytes
    ImageTable<uint16_t> random_seed_table;  // the 17 seed words of the additive generator
    ImageTable<int16_t> item_points;         // points per item behaviour code, indexed by code - 6
    const uint8_t* fade_palette[4] = {};     // 17 bytes each (16 registers, border); 0 darkest
    const uint8_t* key_glyphs = nullptr;     // glyph per scan code for the keyboard setup
    const uint8_t* char_class = nullptr;     // 256 bytes of class bits; bit 3 = lower-case letter
    const uint8_t* exit_screen = nullptr;    // 7-byte header, then 4000 bytes of text cells

    // The texts that episodes 2 and 3 keep in EpisodeImage (null for episode 1, which reads
    // files). The title loop prepares them in place, so they are writable.
    uint8_t* image_help_text = nullptr;
    uint8_t* image_story_text = nullptr;
    uint8_t* image_end_text = nullptr;
    uint8_t* image_previews_text = nullptr;

    MapTeleport map_teleports[3] = {};
    // Episode 1: the ordering scene (two places, t = 0 or 1) and the three ending paths, each
    // a list of (dx, dy) pixel steps stored as pairs: entry k is [2k], [2k + 1].
    ImageTable<int32_t> order_scene_x;
    ImageTable<int32_t> order_scene_y;
    ImageTable<int16_t> order_scene_sprite;
    ImageTable<int16_t> ending_path_1, ending_path_2, ending_path_3;
    // Episode 2: the closing scene's debris: one shared sequence of sprite offsets (0xFFFF =
    // none) and per piece an x, a y and a start frame (nine pieces).
    ImageTable<uint16_t> debris_sequence;
    ImageTable<uint16_t> debris_x, debris_y, debris_start;
    // Episode 3: the 17-byte palette of the ending's flashes.
    const uint8_t* flash_palette = nullptr;

    // Set by the binding for every episode: the flag that plays the opening credits once.
    int16_t show_opening = 0;

    // Episode handler slots: the shared code calls the running episode's routines only through
    // these. The binding installs its own ep_bind_tables; the game fills the others with the
    // episode's routines when the episode starts. A slot that an episode lacks stays null
    // (episode 2 has no ep_map_event).
    void (*ep_bind_tables)() = nullptr;
    void (*ep_spawn_objects)() = nullptr;
    void (*ep_player_contact)(Actor* self, Actor* other) = nullptr;
    void (*ep_hint_message)() = nullptr;
    void (*ep_status_window)() = nullptr;
    void (*ep_high_score_hook)() = nullptr;
    void (*ep_order_screen)(int self_running) = nullptr;
    void (*ep_order_redraw)() = nullptr;
    void (*ep_ending)() = nullptr;
    int (*ep_map_event)(int value, Actor* player, int col, int row) = nullptr;

    // The menu slot installed by bind_episode (restoring a game or recording a demo).
    int (*continue_game_action)() = nullptr; // non-zero: a game is to start
};
extern EpisodeBinding episode_binding;
// Forgets the binding as at program start: no tables, no slots, no tile-animation maps.
void episode_binding_reset();

// The smallest EpisodeImage that holds every table of the episode (0..2).
size_t episode_tables_end(int episode);
// Installs ep_bind_tables of `episode`, clears the menu slot, allocates tile_anim_map and binds
// the tables. Binds nothing (and logs an error) when EpisodeImage is missing or too short for
// the tables.
void bind_episode();
// Fills tile_anim_map from tile_anim for tiles 0..tile_count-1 (at most the episode's tiles).
void build_tile_anim_map(int tile_count);
int to_upper(int c);
void set_data_ext(int episode);
