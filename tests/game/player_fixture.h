// A small world for the player's tests: our own tile tables, a map drawn as text, sprite hit
// boxes like the sample hero's, equal-priority sounds (so the last one started is the current
// one), the frame-mark clock, and one frame of the level loop's passes.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "pc/input.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace player_test {

// Tile numbers of the test world (each map character stands for one).
enum : uint16_t {
    T_SKY = 0,
    T_GROUND = 16,
    T_WALL = 20,
    T_SLIPPERY = 28,
    T_ICE = 30,
    T_PLATFORM = 32,
    T_HAZARD = 36,
    T_DOOR = 44, // key colour 0, top half; 45 is its bottom half
    T_DOOR_BOTTOM = 45,
    T_KEY = 52,    // colour 0
    T_POINTS = 56, // behaviour 6
    T_AMMO = 61,
    T_POGO = 62,
    T_EXIT = 63,
    T_SECOND_EXIT = 65,
    T_MESSAGE = 66,
    T_SWITCH = 67,
    T_BACKGROUND = 143,
    T_BRIDGE = 270,
    T_LIGHT_SWITCH = 271,
    T_BACKGROUND_HIGH = 276,
    T_POINTS_AT_304 = 304, // behaviour 6, not above 304
    T_POINTS_HIGH = 305,   // behaviour 6, above 304
    T_SHIP_PART = 326,     // behaviour 11
    T_SHAKE = 479,
    T_TOGGLE_OFF = 480,
    T_TOGGLE_ON = 493,
    TILE_COUNT = 611,
};

// Hero boxes as the sample graphics give them: 12 by 23.5 pixels inside a 16 by 24 picture.
constexpr uint16_t HERO_BOX_LEFT = 2 * 256, HERO_BOX_TOP = 2 * 256;
constexpr uint16_t HERO_BOX_RIGHT = 14 * 256 - 1, HERO_BOX_BOTTOM = 24 * 256 - 1;

class PlayerWorld : public ::testing::Test {
protected:
    uint16_t anim[TILE_COUNT], behavior[TILE_COUNT], top[TILE_COUNT], right[TILE_COUNT], bottom[TILE_COUNT],
        left[TILE_COUNT];
    uint8_t points_table[10]; // item_points, behaviours 6 to 10
    uint8_t palettes[4][17];

    void SetUp() override {
        startup.episode = EPISODE_1;
        settings.disablesndsystem = false;
        episode_binding.episode_tile_count = TILE_COUNT;
        for (int i = 0; i < TILE_COUNT; i++) {
            anim[i] = 1;
            behavior[i] = top[i] = right[i] = bottom[i] = left[i] = 0;
        }
        auto solid = [&](uint16_t t, uint16_t floor) {
            top[t] = floor;
            right[t] = bottom[t] = left[t] = 1;
        };
        solid(T_GROUND, 1);
        solid(T_WALL, 1);
        solid(T_SLIPPERY, 2);
        solid(T_ICE, 3);
        top[T_PLATFORM] = 1;
        top[T_BRIDGE] = 1;
        behavior[T_HAZARD] = 1;
        behavior[T_DOOR] = 2;
        behavior[T_DOOR + 2] = 3;
        behavior[T_KEY] = 18;
        behavior[T_KEY + 1] = 19;
        for (int i = 0; i < 5; i++)
            behavior[T_POINTS + i] = behavior[T_POINTS_HIGH + i] = uint16_t(6 + i);
        behavior[T_POINTS_AT_304] = 6;
        behavior[T_AMMO] = 15;
        behavior[T_POGO] = 16;
        behavior[T_EXIT] = 17;
        behavior[T_SECOND_EXIT] = 24;
        behavior[T_MESSAGE] = 22;
        behavior[T_SWITCH] = 23;
        behavior[T_LIGHT_SWITCH] = 23;
        behavior[T_TOGGLE_OFF] = behavior[T_TOGGLE_ON] = 23;
        for (int i = 0; i < 4; i++)
            behavior[T_SHIP_PART + i] = uint16_t(11 + i);
        episode_binding.tile_anim = anim;
        episode_binding.tile_behavior = behavior;
        episode_binding.tile_top = top;
        episode_binding.tile_right = right;
        episode_binding.tile_bottom = bottom;
        episode_binding.tile_left = left;
        // item_points: 100, 200, 500, 1000, 5000
        const int16_t pts[5] = {100, 200, 500, 1000, 5000};
        std::memcpy(points_table, pts, sizeof pts);
        episode_binding.item_points.bytes = points_table;
        for (int p = 0; p < 4; p++)
            for (int i = 0; i < 17; i++)
                palettes[p][i] = uint8_t((i + 5 * p) % 8); // distinct colours per palette
        for (int p = 0; p < 4; p++)
            episode_binding.fade_palette[p] = palettes[p];
        episode_binding.ep_hint_message = nullptr;

        // Sprite boxes: the hero (0 to 31), 8 by 8 shots and explosions elsewhere.
        gfx.sprite_table.assign(240 * 4, SpriteEntry{});
        for (size_t i = 0; i < gfx.sprite_table.size(); i++) {
            SpriteEntry& e = gfx.sprite_table[i];
            if (i / 4 < 32) {
                e.width = i % 4 ? 3 : 2;
                e.height = 24;
                e.box_left = HERO_BOX_LEFT;
                e.box_top = HERO_BOX_TOP;
                e.box_right = HERO_BOX_RIGHT;
                e.box_bottom = HERO_BOX_BOTTOM;
            } else {
                e.width = 1;
                e.height = 8;
                e.box_left = 256;
                e.box_top = 256;
                e.box_right = 7 * 256;
                e.box_bottom = 7 * 256;
            }
        }

        // Equal priorities: the sound started last is the one playing.
        std::vector<RenderedSound> sounds(60, RenderedSound{0, 2, 0});
        speaker.rendered_sounds = sounds;
        speaker.sound_samples.assign(2, 0);
        speaker.current_sound = -1;

        install_clock_slots(true);
        timing.clock_set(0);
        playfield.frame_ticks = 6;

        actor_tables_reset();
        actor_tables.actor_count = 1;
        game_state_reset();
        reset_game_state();
        player_state_reset();
        level_loop_reset();
        playfield.scroll_x = playfield.scroll_y = 0x2000;
        playfield.scroll_tile_x = playfield.scroll_tile_y = 2;
        controls_reset();
        hold_keys(8, false, false);
    }

    void TearDown() override {
        episode_binding_reset();
        speaker.rendered_sounds.clear();
        speaker.current_sound = -1;
        gfx.sprite_table.clear();
        hold_keys(8, false, false);
    }

    static uint16_t tile_of(char ch) {
        switch (ch) {
        case '#':
            return T_GROUND;
        case '|':
            return T_WALL;
        case '~':
            return T_SLIPPERY;
        case '=':
            return T_ICE;
        case '-':
            return T_PLATFORM;
        case '^':
            return T_HAZARD;
        case 'D':
            return T_DOOR;
        case 'd':
            return T_DOOR_BOTTOM;
        case 'k':
            return T_KEY;
        case '$':
            return T_POINTS;
        case 'a':
            return T_AMMO;
        case 'p':
            return T_POGO;
        case 'E':
            return T_EXIT;
        case 'X':
            return T_SECOND_EXIT;
        case 'M':
            return T_MESSAGE;
        case 'S':
            return T_SWITCH;
        case 'L':
            return T_LIGHT_SWITCH;
        case 'T':
            return T_TOGGLE_OFF;
        case '!':
            return T_SHAKE;
        case 's':
            return T_SHIP_PART;
        case 'h':
            return T_POINTS_HIGH;
        case 'B':
            return T_BRIDGE;
        default:
            return T_SKY;
        }
    }

    // Loads a map drawn one string per row; info values may be set afterwards with set_info_at.
    void load_map(const std::vector<std::string>& rows) {
        const int h = int(rows.size()), w = int(rows[0].size());
        std::vector<uint16_t> words(16, 0);
        words[0] = uint16_t(w);
        words[1] = uint16_t(h);
        words[7] = uint16_t(w * h * 2);
        for (const std::string& row : rows)
            for (char ch : row)
                words.push_back(tile_of(ch));
        words.resize(words.size() + size_t(w) * h, 0);
        ByteWriter out;
        out.u32(uint32_t(words.size() * 2));
        for (uint16_t v : words)
            out.u16(v);
        ASSERT_TRUE(load_level_bytes(out.data.data(), out.data.size(), "test map"));
    }

    // The player as the level start sets him up, standing with his feet on the floor below
    // (col, row), as the spawner puts him on a start cell.
    void place_player(int col, int row) {
        Actor& p = actor_tables.actors[0];
        std::memset(&p, 0, sizeof p);
        p.type = 1;
        p.active = 1;
        p.sprite = 4;
        p.x = col << 12;
        p.y = (row << 12) + 2048;
        p.think = player_ground;
        p.contact = player_contact;
        update_actor_box(p);
        actor_tables.actor_count = 1;
        player_state.prev_jump = player_state.prev_pogo = 0;
    }

    Actor& player() { return actor_tables.actors[0]; }

    // Holds the default keys for the controls, so that a think reading the controls itself
    // (the pogo) sees the same.
    static void hold_keys(uint16_t dir, bool b1, bool b2) {
        std::memset(input.key_down, 0, sizeof input.key_down);
        if (dir < 8) input.key_down[controls.key_dir[dir]] = 1;
        input.key_down[controls.key_button1] = b1;
        input.key_down[controls.key_button2] = b2;
    }

    // One frame of the level loop's passes with the given controls.
    void frame(uint16_t dir = 8, bool b1 = false, bool b2 = false) {
        timing.clock_set(timing.clock_get() + playfield.frame_ticks);
        hold_keys(dir, b1, b2);
        player_state.direction = dir;
        player_state.jump = b1;
        player_state.pogo = b2;
        think_pass();
        contact_pass();
        player_touch_tiles();
        effect_pass();
        player_state.prev_jump = player_state.jump;
        player_state.prev_pogo = player_state.pogo;
    }
    void frames(int n, uint16_t dir = 8, bool b1 = false, bool b2 = false) {
        for (int i = 0; i < n; i++)
            frame(dir, b1, b2);
    }

    // The number of the sound started last (1-based), 0 when none.
    static int last_sound() { return speaker.current_sound + 1; }
};

} // namespace player_test
