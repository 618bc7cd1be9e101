// The player's state machine: standing and walking, crouching to jump, flying, the pogo stick,
// shooting, stunned or frozen, dying and leaving through the exit. Every think runs on
// cur_actor and moves it through the movement operations.
#include "game/player.h"

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/movement.h"
#include "game/player_internal.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

PlayerState player_state;

void player_state_reset() { player_state = PlayerState{}; }

namespace {

bool clock_bit(int bit) { return (game_clock() >> bit) & 1; }

bool going_right() { return player_state.direction >= 1 && player_state.direction <= 3; }
bool going_left() { return player_state.direction >= 5 && player_state.direction <= 7; }
bool pogo_pressed() { return player_state.pogo && !player_state.prev_pogo; }
bool fire_pressed() {
    return player_state.jump && player_state.pogo && !player_state.prev_jump && !player_state.prev_pogo;
}

// Friction of a per tick against the motion: accel_x over the whole frame, then xv is clamped
// at 0 if it crossed. The ticks after the crossing still add their reversed velocities to dx,
// so the last braking frame moves a little less than a stop at 0 would; replayed demos depend
// on that exact step.
void brake_x(int16_t a) {
    Actor& p = actor_tables.cur_actor;
    if (p.xv > 0) {
        accel_x(static_cast<int16_t>(-a));
        if (p.xv < 0) p.xv = 0;
    } else if (p.xv < 0) {
        accel_x(a);
        if (p.xv > 0) p.xv = 0;
    }
}

// Accelerates with the held left or right direction; a direction against the motion counts as
// none. Returns the direction as the rest of the think sees it.
uint16_t steer(int16_t a) {
    Actor& p = actor_tables.cur_actor;
    uint16_t dir = player_state.direction;
    if (going_right()) {
        accel_x(a);
        if (p.xv < 0) dir = 8;
    } else if (going_left()) {
        accel_x(static_cast<int16_t>(-a));
        if (p.xv > 0) dir = 8;
    }
    return dir;
}

void fire() {
    Actor& p = actor_tables.cur_actor;
    p.dx = 0;
    p.think = player_shoot;
    p.aux1 = 0;
    p.timer = 0;
    p.sprite = player_state.facing > 0 ? 20 : 21;
}

void crouch_start() {
    Actor& p = actor_tables.cur_actor;
    p.think = player_crouch;
    p.aux2 = p.xv;
    p.xv = 0;
    p.aux1 = 0;
    p.timer = 0;
    p.frame_base = player_state.facing >= 0 ? 8 : 14;
}

// The floor kind under the box: 1 ordinary, or the tile_top value above 1 of the rightmost
// tile of the row below that has one (2 slippery, 3 icy).
int floor_kind() {
    const Actor& p = actor_tables.cur_actor;
    int f = 1;
    const int32_t row = (p.bottom >> 12) + 1;
    for (int32_t c = p.left >> 12; c <= (p.right >> 12); c++) {
        const uint16_t top = tile_top_of(tile_at(c, row));
        if (top > 1) f = top;
    }
    return f;
}

void set_facing_from_xv() {
    if (actor_tables.cur_actor.xv != 0) player_state.facing = actor_tables.cur_actor.xv;
}

} // namespace

void player_ground() {
    Actor& p = actor_tables.cur_actor;
    const int f = p.aux3 == 0 ? floor_kind() : 1;
    if (player_state.jump) crouch_start();
    if (f == 3) {
        // Ice: the player slides in the facing direction and cannot steer.
        if (player_state.facing > 0) {
            p.sprite = 0;
            p.xv = 180;
        } else if (player_state.facing < 0) {
            p.sprite = 4;
            p.xv = -180;
        }
    } else {
        if (f <= 2) {
            const uint16_t dir = steer(2);
            if (f == 1 && dir == 8) brake_x(3);
        }
        const uint16_t step = (game_clock() >> 4) & 3;
        if (p.xv == 0)
            p.sprite = player_state.facing >= 0 ? 0 : 4;
        else if (p.xv > 0)
            p.sprite = f <= 2 ? step : 0;
        else
            p.sprite = f <= 2 ? 4 + step : 4;
    }
    if (p.xv != 0) {
        player_state.facing = p.xv;
        if (f <= 2 && clock_bit(4)) sound_play(clock_bit(5) ? SND_FOOTSTEP_B : SND_FOOTSTEP_A);
    }
    apply_gravity();
    const int flags = move_actor();
    keep_player_in_level();
    if ((flags & (BLOCK_LEFT | BLOCK_RIGHT)) && clock_bit(4)) sound_play(SND_BUMP);
    if (!(flags & BLOCK_DOWN) && p.aux3 == 0) {
        p.think = player_air;
        sound_play(SND_FALL);
        return;
    }
    if (player_state.jump) crouch_start();
    if (pogo_pressed()) {
        if (player_state.at_switch) {
            use_switch();
        } else {
            p.timer = 0;
            p.aux1 = p.xv;
            p.xv = 0;
            if (game_state.has_pogo) p.think = player_pogo_land;
        }
    }
    if (fire_pressed()) fire();
    if (p.aux3 > 0) p.aux3--;
}

void player_crouch() {
    Actor& p = actor_tables.cur_actor;
    p.sprite = static_cast<uint16_t>(p.frame_base + p.timer / 6);
    if (player_state.jump)
        p.aux1 = static_cast<int16_t>(p.aux1 + 6 * playfield.frame_ticks);
    else if (p.timer <= 11)
        p.timer = static_cast<int16_t>(24 - p.timer); // a tap: a short crouch
    if (going_right()) {
        int32_t v = p.aux2 + 2 * playfield.frame_ticks;
        p.aux2 = static_cast<int16_t>(v > 120 ? 120 : v);
    } else if (going_left()) {
        int32_t v = p.aux2 - 2 * playfield.frame_ticks;
        p.aux2 = static_cast<int16_t>(v < -120 ? -120 : v);
    }
    p.timer = static_cast<int16_t>(p.timer + playfield.frame_ticks);
    p.xv = 0;
    if (p.timer > 35) {
        p.yv = static_cast<int16_t>(p.yv - p.aux1);
        p.think = player_air;
        p.xv = p.aux2;
        sound_play(SND_JUMP);
    }
    apply_gravity();
    move_actor();
    keep_player_in_level();
    if (player_state.jump && player_state.pogo) fire();
}

void player_air() {
    Actor& p = actor_tables.cur_actor;
    const uint16_t dir = steer(2);
    if (dir == 8) brake_x(1);
    p.sprite = player_state.facing > 0 ? 13 : 19;
    set_facing_from_xv();
    apply_gravity();
    const int flags = move_actor();
    if ((flags & (BLOCK_LEFT | BLOCK_RIGHT)) && clock_bit(4)) sound_play(SND_BUMP);
    if (flags & BLOCK_DOWN) {
        p.think = player_ground;
        sound_play(SND_LAND);
        return;
    }
    if (flags & BLOCK_UP) sound_play(SND_HEAD);
    keep_player_in_level();
    if (pogo_pressed()) {
        if (player_state.at_switch)
            use_switch();
        else if (game_state.has_pogo)
            p.think = player_pogo;
    }
    if (fire_pressed()) fire();
}

void player_pogo() {
    Actor& p = actor_tables.cur_actor;
    // The pogo think reads the controls once more, replacing the frame's.
    ControlState c;
    read_control(c, 1);
    player_state.direction = c.direction;
    player_state.jump = c.button1;
    player_state.pogo = c.button2;

    if (going_right())
        accel_x(1);
    else if (going_left())
        accel_x(-1);
    if (player_state.jump && p.yv < 0) accel_y(200, -1); // a longer rise
    if (player_state.god_mode && player_state.jump) p.yv = -200;
    set_facing_from_xv();
    p.sprite = player_state.facing >= 0 ? 24 : 26;
    p.frame_base = static_cast<int16_t>(p.sprite);
    apply_gravity();
    const int flags = move_actor();
    if ((flags & (BLOCK_LEFT | BLOCK_RIGHT)) && clock_bit(4)) sound_play(SND_BUMP);
    if (flags & BLOCK_DOWN) {
        p.timer = 0;
        p.aux1 = p.xv;
        p.xv = 0;
        p.think = player_pogo_land;
    }
    if (flags & BLOCK_UP) sound_play(SND_HEAD);
    keep_player_in_level();
    if (pogo_pressed()) {
        if (player_state.at_switch)
            use_switch();
        else
            p.think = player_air; // off the pogo
    }
    if (player_state.jump && player_state.pogo) fire();
    if (p.aux3 > 0) p.aux3--;
}

void player_pogo_land() {
    Actor& p = actor_tables.cur_actor;
    p.xv = 0;
    p.dx = 0;
    p.sprite = static_cast<uint16_t>(p.frame_base + 1);
    p.timer = static_cast<int16_t>(p.timer + playfield.frame_ticks);
    if (p.timer > 22) {
        p.aux3 = 0;
        p.xv = p.aux1;
        p.yv = static_cast<int16_t>(p.yv - 200);
        p.think = player_pogo;
        sound_play(SND_JUMP);
    }
    if (player_state.pogo) {
        if (!player_state.prev_pogo) p.think = player_ground; // off the pogo
        if (player_state.jump) fire();
    }
    move_actor();
    p.aux3 = 0;
}

void player_shoot() {
    Actor& p = actor_tables.cur_actor;
    p.timer = static_cast<int16_t>(p.timer + playfield.frame_ticks);
    if (p.aux1 == 0 && p.timer > 1) {
        if (game_state.ammo > 0) {
            sound_play(SND_SHOT);
            game_state.ammo--;
            spawn_player_shot(p.x, p.y);
        } else {
            sound_play(SND_NO_AMMO);
        }
        p.aux1 = 1;
    }
    if (p.aux1 && p.timer > 30 && !player_state.jump && !player_state.pogo) p.think = player_ground;
    brake_x(1);
    apply_gravity();
    move_actor();
    keep_player_in_level();
}

void player_stunned() {
    Actor& p = actor_tables.cur_actor;
    p.sprite = static_cast<uint16_t>(28 + ((game_clock() >> 5) & 1));
    p.timer = static_cast<int16_t>(p.timer - playfield.frame_ticks);
    if (p.timer < 0) {
        p.sprite = startup.episode == EPISODE_3 ? 30 : 31;
        if (p.timer < -40) p.think = player_ground;
    }
    brake_x(3);
    apply_gravity();
    move_actor();
    keep_player_in_level();
}

void player_frozen() {
    Actor& p = actor_tables.cur_actor;
    p.sprite = static_cast<uint16_t>(28 + ((game_clock() >> 5) & 1));
    p.timer = static_cast<int16_t>(p.timer - playfield.frame_ticks);
    if (p.timer < 0) {
        p.sprite = 31;
        if (p.timer < -50) p.think = player_ground;
    }
    apply_gravity();
    move_actor();
    keep_player_in_level();
}

void player_dying() {
    Actor& p = actor_tables.cur_actor;
    p.timer = static_cast<int16_t>(p.timer + playfield.frame_ticks);
    if (p.timer > 199) {
        // The body flies up and off the screen, sideways at random.
        p.timer = -999;
        p.yv = -400;
        p.xv = static_cast<int16_t>(random_byte() - 128);
    }
    p.sprite = static_cast<uint16_t>(22 + ((game_clock() >> 4) & 1));
    p.dx = static_cast<int16_t>(playfield.frame_ticks * p.xv);
    p.dy = static_cast<int16_t>(playfield.frame_ticks * p.yv);
    if (p.bottom < playfield.scroll_y) p.type = 0; // gone above the view: the level ends
}

void player_exit() {
    Actor& p = actor_tables.cur_actor;
    p.dx = static_cast<int16_t>(60 * playfield.frame_ticks);
    p.sprite = static_cast<uint16_t>((game_clock() >> 4) & 3);
    player_state.facing = p.xv;
    // The door is drawn in front of the player, so that he walks into it.
    const int32_t col = p.timer, row = p.aux1;
    const uint16_t left_tile = startup.episode == EPISODE_3 ? 257 : 160;
    const uint16_t right_tile = startup.episode == EPISODE_3 ? 246 : 143;
    place_tile(col << 12, row << 12, left_tile);
    place_tile(col << 12, (row + 1) << 12, left_tile);
    place_tile((col + 1) << 12, row << 12, right_tile);
    place_tile((col + 1) << 12, (row + 1) << 12, right_tile);
    if (p.x >= (col << 12)) {
        p.type = 0;
        level_loop.level_result = 1;
    }
}

namespace {

// Stops the player, drops him half a tile and starts the dying think.
void start_dying(Actor& p) {
    p.yv = 0;
    p.xv = 0;
    p.timer = 0;
    p.y += 2048;
    p.sprite = 22;
    p.think = player_dying;
    p.contact = contact_nothing;
    sound_play(SND_DEATH);
}

} // namespace

void kill_current() { start_dying(actor_tables.cur_actor); }

void kill_player() {
    if (player_state.god_mode || player_state.invincible != 0) return;
    start_dying(actor_tables.actors[0]);
}

void keep_player_in_level() {
    Actor& p = actor_tables.cur_actor;
    if (p.x <= level_state.scroll_min_x + 7) {
        p.x = level_state.scroll_min_x + 8;
        p.dx = 0;
        p.xv = 0;
    } else if (p.x > level_state.player_max_x) {
        p.x = level_state.player_max_x;
        p.dx = 0;
        p.xv = 0;
    }
    if (p.y < level_state.scroll_min_y) {
        p.y = level_state.scroll_min_y;
        p.dy = 0;
        p.yv = 0;
    } else if (p.y > level_state.level_bottom) {
        sound_play(SND_FALL);
        sound_wait();
        kill_current();
    }
}

int16_t toggle_god_mode() {
    player_state.god_mode ^= 1;
    return player_state.god_mode;
}
