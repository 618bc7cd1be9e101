// The level loop: level start, the frame order (pace, controls, think, scroll, contact, draw,
// tiles, effects, refresh) and the end of a level with what dying takes back.
#include "game/level_loop.h"
#include "game/actor_types.h"

#include "cquarrions_gfx/ega.h"
#include "episode_data/binding.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/later_screens.h"
#include "game/level.h"
#include "game/player.h"
#include "game/title_loop.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

// Runs one level: play_level makes the player actor 0, gets the map loaded, fades over to it and
// repeats a fixed frame until a result is set, the player's actor is gone or the game is aborted.
// A frame copies the controls into player_state, moves the actors, lets the view follow and draws.
// A level is ended by writing level_loop.level_result or by clearing the type of actor 0. The
// steps share actor_tables, player_state and the playfield's scroll fields, so their order
// matters.
LevelLoopState level_loop;

namespace {

constexpr uint16_t player_start_code = 255;
constexpr uint16_t shield_sprite = 61;

void fade_to(int k) {
    // A step whose palette is null is skipped, and the palette set before it stays.
    if (episode_binding.fade_palette[k]) set_palette(episode_binding.fade_palette[k]);
}

int32_t clamp_view(int32_t v, int32_t lo, int32_t hi) {
    if (v < lo) v = lo;
    // The upper limit is applied last, so it wins when a small map puts hi below lo: with lo 8192
    // and hi 0 the result is 0.
    if (v > hi) v = hi;
    return v;
}

// Sets up slot 0 except for its position, which comes later from the spawner or
// place_player_on_start. An actor count of 1 drops the actors of the level before.
void start_player() {
    Actor& p = actor_tables.actors[0];
    p.think = player_ground;
    p.contact = episode_binding.ep_player_contact ? episode_binding.ep_player_contact : player_contact;
    p.type = TYPE_PLAYER;
    p.active = 1;
    p.xv = p.yv = 0;
    p.sprite = 4;
    actor_tables.effect_count = 0;
    actor_tables.actor_count = 1;
}

// Episode 3's shield around an invincible player: steady while much protection is left,
// blinking as it runs out (and in god mode).
void draw_shield() {
    const Actor& p = actor_tables.actors[0];
    const uint32_t clock = game_clock();
    if (player_state.invincible > 250) {
        // Bit 4 of the clock swaps sprites 61 and 62 every 16 ticks.
        place_sprite(p.x - 2048, p.y - 2048, uint16_t(shield_sprite + ((clock >> 4) & 1)));
    } else if ((player_state.invincible > 0 || player_state.god_mode) && (clock & 16)) {
        // Here bit 4 already decides whether the shield is drawn, so bit 5 has to pick the sprite:
        // clock 16 to 31 shows 61, 32 to 47 nothing, 48 to 63 shows 62.
        place_sprite(p.x - 2048, p.y - 2048, uint16_t(shield_sprite + ((clock >> 5) & 1)));
    }
    if (player_state.invincible || player_state.god_mode) {
        // The difference is held at zero: 10 left and a frame of 15 ticks gives 0, not -5. In god
        // mode alone it simply stays 0.
        const int left = player_state.invincible - int(playfield.frame_ticks);
        player_state.invincible = int16_t(left < 0 ? 0 : left);
    }
}

// Dying gives back what the level's item was: episode 1's ship parts and episode 2's targets.
void take_back_level_items(int n) {
    if (startup.episode == EPISODE_1) {
        static const int levels[4] = {4, 3, 8, 16};
        // The position in the list is the index of the flag: dying in level 8 clears
        // ship_parts[2]. A level that is not listed takes nothing back.
        for (int k = 0; k < 4; ++k)
            if (n == levels[k]) game_state.ship_parts[k] = 0;
    } else if (startup.episode == EPISODE_2) {
        static const int levels[8] = {4, 6, 7, 9, 11, 13, 15, 16};
        for (int k = 0; k < 8; ++k)
            if (n == levels[k]) game_state.targets_hit[k] = 0;
    }
}

} // namespace

// Also sets level16_story_screen to null, so the hook has to be installed again after a reset.
void level_loop_reset() { level_loop = LevelLoopState{}; }

void level_fade_in() {
    wait_refresh(1);
    fade_to(0);
    wait_refresh(8);
    fade_to(1);
    wait_refresh(8);
    fade_to(3);
}

void level_fade_out() {
    wait_refresh(1);
    fade_to(3);
    wait_refresh(8);
    fade_to(2);
    wait_refresh(8);
    fade_to(1);
    wait_refresh(8);
    fade_to(0);
}

void place_player_on_start() {
    if (!level_map.info_plane) return;
    for (int32_t r = 0; r < level_map.map_height; ++r)
        for (int32_t c = 0; c < level_map.map_width; ++c)
            if (info_at(c, r) == player_start_code) {
                actor_tables.actors[0].x = c << 12;
                // The start is half a tile below the top of its cell: row 5 gives 20480 + 2048 =
                // 22528.
                actor_tables.actors[0].y = (r << 12) + 2048;
            }
}

int play_level(int n) {
    start_player();
    player_state.facing = 1;
    if (!settings.compat_demomode) {
        playfield.frame_ticks = 0;
        timing.frame_mark_set(0);
        set_game_clock(0);
        level_loop.ep3_intro_pending = 1;
    } else {
        level_loop.ep3_intro_pending = 0;
    }
    player_state.invincible = 0;
    player_state.god_mode = 0;
    level_loop.level_result = 0;

    if (episode_binding.ep_spawn_objects) {
        // The spawner loads the level itself, by the level number.
        level_state.level_number = uint16_t(n);
        episode_binding.ep_spawn_objects();
    } else {
        load_level(uint16_t(n));
        place_player_on_start();
    }

    const Actor& p = actor_tables.actors[0];
    playfield.scroll_x = clamp_view(p.x - 40960, level_state.scroll_min_x, level_state.scroll_max_x);
    playfield.scroll_y = clamp_view(p.y - 20480, level_state.scroll_min_y, level_state.scroll_max_y);

    pace_frame();
    level_fade_out();
    player_state.lights_on = 1;
    invalidate_tiles();
    refresh_screen();
    refresh_screen();
    level_fade_in();
    set_view_tiles();

    bool paced = true;
    if (settings.compat_demomode) {
        // The first frame of a demo counts 15 ticks whatever the fades took.
        playfield.frame_ticks = 15;
        timing.frame_mark_set(0);
        set_game_clock(0);
        paced = false;
    }

    do {
        if (paced) pace_frame();
        paced = true;
        ControlState c;
        read_control(c, 1);
        player_state.direction = c.direction;
        player_state.jump = c.button1;
        player_state.pogo = c.button2;

        think_pass();
        scroll_follow_player();
        contact_pass();
        set_view_tiles();
        draw_pass();
        if (startup.episode == EPISODE_3) draw_shield();
        player_touch_tiles();
        effect_pass();
        refresh_screen();

        player_state.prev_jump = player_state.jump;
        player_state.prev_pogo = player_state.pogo;

        if (startup.episode == EPISODE_3 && n == 16 && level_loop.ep3_intro_pending) {
            if (level_loop.level16_story_screen) level_loop.level16_story_screen();
            level_loop.ep3_intro_pending = 0;
        }

        // The debug and status keys, then the function keys; time spent in their screens is
        // not game time.
        check_debug_keys();
        if (poll_menu_keys()) timing.frame_mark_set(game_clock());
        if (level_loop.frame_done) level_loop.frame_done();

        if (controls.abort_game) return 0;
    } while (level_loop.level_result == 0 && actor_tables.actors[0].type != 0);

    sound_wait();
    level_fade_out();
    for (int16_t& k : game_state.keys)
        k = 0;
    if (level_loop.level_result) return level_loop.level_result;
    take_back_level_items(n);
    return 0;
}

void scroll_follow_player() {
    const Actor& p = actor_tables.actors[0];
    // The view stands still while the player leaves through the exit or dies.
    if (p.think == player_exit || p.think == player_dying) return;

    const int32_t dx = p.x - playfield.scroll_x;
    // The view moves by the player's own step, and only outside a middle zone of 9 to 11 tiles: at
    // dx 46000 a step of 300 scrolls by 300, while at 40000 the view rests.
    if (p.dx > 0 && dx > 45056) { // beyond 11 tiles from the left edge, moving right
        playfield.scroll_x += p.dx;
        if (playfield.scroll_x > level_state.scroll_max_x) playfield.scroll_x = level_state.scroll_max_x;
    } else if (p.dx < 0 && dx < 36864) { // within 9 tiles, moving left
        playfield.scroll_x += p.dx;
        if (playfield.scroll_x < level_state.scroll_min_x) playfield.scroll_x = level_state.scroll_min_x;
    }

    const int32_t dy = p.y - playfield.scroll_y;
    if (p.dy > 0 && dy > 28672) { // beyond 7 tiles from the top, moving down
        playfield.scroll_y += p.dy;
        if (playfield.scroll_y > level_state.scroll_max_y) playfield.scroll_y = level_state.scroll_max_y;
    } else if (p.dy < 0 && dy < 12288) { // within 3 tiles, moving up
        playfield.scroll_y += p.dy;
        if (playfield.scroll_y < level_state.scroll_min_y) playfield.scroll_y = level_state.scroll_min_y;
    }
}
