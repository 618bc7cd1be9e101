// The level loop: level start, the frame order (pace, controls, think, scroll, contact, draw,
// tiles, effects, refresh) and the end of a level with what dying takes back.
#include "game/level_loop.h"

#include "cquarrions_gfx/ega.h"
#include "episode_data/binding.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/player.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/settings.h"

int16_t level_result;
int16_t ep3_intro_pending;
void (*level16_story_screen)();

namespace {

constexpr uint16_t player_start_code = 255;
constexpr uint16_t shield_sprite = 61;

void fade_to(int k) {
    if (fade_palette[k]) set_palette(fade_palette[k]);
}

int32_t clamp_view(int32_t v, int32_t lo, int32_t hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

void set_view_tiles() {
    scroll_tile_x = int16_t(scroll_x >> 12);
    scroll_tile_y = int16_t(scroll_y >> 12);
}

void start_player() {
    Actor& p = actors[0];
    p.think = player_ground;
    p.contact = ep_player_contact ? ep_player_contact : player_contact;
    p.type = 1;
    p.active = 1;
    p.xv = p.yv = 0;
    p.sprite = 4;
    effect_count = 0;
    actor_count = 1;
}

// Episode 3's shield around an invincible player: steady while much protection is left,
// blinking as it runs out (and in god mode).
void draw_shield() {
    const Actor& p = actors[0];
    const uint32_t clock = game_clock();
    if (invincible > 250) {
        place_sprite(p.x - 2048, p.y - 2048, uint16_t(shield_sprite + ((clock >> 4) & 1)));
    } else if ((invincible > 0 || god_mode) && (clock & 16)) {
        place_sprite(p.x - 2048, p.y - 2048, uint16_t(shield_sprite + ((clock >> 5) & 1)));
    }
    if (invincible || god_mode) {
        const int left = invincible - int(frame_ticks);
        invincible = int16_t(left < 0 ? 0 : left);
    }
}

// Dying gives back what the level's item was: episode 1's ship parts and episode 2's targets.
void take_back_level_items(int n) {
    if (episode == 0) {
        static const int levels[4] = {4, 3, 8, 16};
        for (int k = 0; k < 4; ++k)
            if (n == levels[k]) ship_parts[k] = 0;
    } else if (episode == 1) {
        static const int levels[8] = {4, 6, 7, 9, 11, 13, 15, 16};
        for (int k = 0; k < 8; ++k)
            if (n == levels[k]) targets_hit[k] = 0;
    }
}

} // namespace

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
    for (int32_t r = 0; r < map_height; ++r)
        for (int32_t c = 0; c < map_width; ++c)
            if (info_at(c, r) == player_start_code) {
                actors[0].x = c << 12;
                actors[0].y = (r << 12) + 2048;
            }
}

int play_level(int n) {
    start_player();
    facing = 1;
    if (!settings.compat_demomode) {
        frame_ticks = 0;
        frame_mark_set(0);
        set_game_clock(0);
        ep3_intro_pending = 1;
    } else {
        ep3_intro_pending = 0;
    }
    invincible = 0;
    god_mode = 0;
    level_result = 0;

    if (ep_spawn_objects) {
        // The spawner loads the level itself, by the level number.
        level_number = uint16_t(n);
        ep_spawn_objects();
    } else {
        load_level(uint16_t(n));
        place_player_on_start();
    }

    const Actor& p = actors[0];
    scroll_x = clamp_view(p.x - 40960, scroll_min_x, scroll_max_x);
    scroll_y = clamp_view(p.y - 20480, scroll_min_y, scroll_max_y);

    pace_frame();
    level_fade_out();
    lights_on = 1;
    invalidate_tiles();
    refresh_screen();
    refresh_screen();
    level_fade_in();
    set_view_tiles();

    bool paced = true;
    if (settings.compat_demomode) {
        // The first frame of a demo counts 15 ticks whatever the fades took.
        frame_ticks = 15;
        frame_mark_set(0);
        set_game_clock(0);
        paced = false;
    }

    do {
        if (paced) pace_frame();
        paced = true;
        ControlState c;
        read_control(c, 1);
        direction = c.direction;
        jump = c.button1;
        pogo = c.button2;

        think_pass();
        scroll_follow_player();
        contact_pass();
        set_view_tiles();
        draw_pass();
        if (episode == 2) draw_shield();
        player_touch_tiles();
        effect_pass();
        refresh_screen();

        prev_jump = jump;
        prev_pogo = pogo;

        if (episode == 2 && n == 16 && ep3_intro_pending) {
            if (level16_story_screen) level16_story_screen();
            ep3_intro_pending = 0;
        }

        if (abort_game) return 0;
    } while (level_result == 0 && actors[0].type != 0);

    sound_wait();
    level_fade_out();
    for (int16_t& k : keys)
        k = 0;
    if (level_result) return level_result;
    take_back_level_items(n);
    return 0;
}

void scroll_follow_player() {
    const Actor& p = actors[0];
    if (p.think == player_exit || p.think == player_dying) return;

    const int32_t dx = p.x - scroll_x;
    if (p.dx > 0 && dx > 45056) { // beyond 11 tiles from the left edge, moving right
        scroll_x += p.dx;
        if (scroll_x > scroll_max_x) scroll_x = scroll_max_x;
    } else if (p.dx < 0 && dx < 36864) { // within 9 tiles, moving left
        scroll_x += p.dx;
        if (scroll_x < scroll_min_x) scroll_x = scroll_min_x;
    }

    const int32_t dy = p.y - scroll_y;
    if (p.dy > 0 && dy > 28672) { // beyond 7 tiles from the top, moving down
        scroll_y += p.dy;
        if (scroll_y > scroll_max_y) scroll_y = scroll_max_y;
    } else if (p.dy < 0 && dy < 12288) { // within 3 tiles, moving up
        scroll_y += p.dy;
        if (scroll_y < scroll_min_y) scroll_y = scroll_min_y;
    }
}
