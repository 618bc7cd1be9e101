// Movement of cur_actor. Velocities are integrated tick by tick over the frame: the loops below
// add the velocity after every tick but the last to the move, and move_actor adds the last
// one frame_ticks times, which is the step size the behaviours were tuned to. The clip tests
// only the row or column just ahead of the moving edge; moves are capped below one tile so
// that nothing is skipped.
#include "game/movement.h"

#include "cquarrions_gfx/playfield.h"
#include "game/actors.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"

namespace {

constexpr int16_t gravity = 3;
constexpr int16_t rise_limit = -400, fall_limit = 200;
constexpr int16_t walk_limit = 120;
constexpr int16_t max_step = 3840; // 15/16 of a tile
constexpr int32_t tile_mask = 0xFFF;

int16_t clamp16(int v, int lo, int hi) { return int16_t(v < lo ? lo : v > hi ? hi : v); }
int16_t wrap16(int v) { return int16_t(v); }

int32_t cell(int32_t v) { return v >> 12; }

} // namespace

void apply_gravity() {
    for (int i = 1; i <= playfield.frame_ticks; ++i) {
        actor_tables.cur_actor.yv = clamp16(actor_tables.cur_actor.yv + gravity, rise_limit, fall_limit);
        if (i < playfield.frame_ticks)
            actor_tables.cur_actor.dy = wrap16(actor_tables.cur_actor.dy + actor_tables.cur_actor.yv);
    }
}

void accel_x(int16_t a) {
    for (int i = 1; i <= playfield.frame_ticks; ++i) {
        actor_tables.cur_actor.xv = clamp16(actor_tables.cur_actor.xv + a, -walk_limit, walk_limit);
        if (i < playfield.frame_ticks)
            actor_tables.cur_actor.dx = wrap16(actor_tables.cur_actor.dx + actor_tables.cur_actor.xv);
    }
}

void accel_y(int16_t limit, int16_t a) {
    for (int i = 1; i <= playfield.frame_ticks; ++i) {
        int v = wrap16(actor_tables.cur_actor.yv + a);
        if (v > limit)
            v = limit;
        else if (v < -limit)
            v = -limit;
        actor_tables.cur_actor.yv = wrap16(v);
        if (i < playfield.frame_ticks)
            actor_tables.cur_actor.dy = wrap16(actor_tables.cur_actor.dy + actor_tables.cur_actor.yv);
    }
}

int move_actor() {
    actor_tables.cur_actor.dx =
        wrap16(actor_tables.cur_actor.dx + playfield.frame_ticks * actor_tables.cur_actor.xv);
    actor_tables.cur_actor.dy =
        wrap16(actor_tables.cur_actor.dy + playfield.frame_ticks * actor_tables.cur_actor.yv);
    return clip_move();
}

int clip_move() {
    Actor& a = actor_tables.cur_actor;
    int16_t dx = clamp16(a.dx, -max_step, max_step);
    int16_t dy = clamp16(a.dy, -max_step, max_step);
    int32_t left = a.left + dx, right = a.right + dx;
    int32_t top = a.top + dy, bottom = a.bottom + dy;
    int flags = 0;

    const int32_t col0 = cell(a.left), col1 = cell(a.right);
    if (dy > 0 && cell(bottom) != cell(a.bottom)) {
        const int32_t row = cell(bottom);
        for (int32_t c = col0; c <= col1; ++c)
            if (tile_top_of(tile_at(c, row))) {
                const int32_t o = (bottom + 1) & tile_mask; // the bottom ends just above the floor
                top -= o;
                bottom -= o;
                dy = wrap16(dy - o);
                a.yv = 0;
                flags = BLOCK_DOWN;
                break;
            }
    } else if (dy < 0 && cell(top) != cell(a.top)) {
        const int32_t row = cell(top);
        for (int32_t c = col0; c <= col1; ++c)
            if (tile_bottom_of(tile_at(c, row))) {
                const int32_t o = 4096 - (top & tile_mask); // the top ends just below the ceiling
                top += o;
                bottom += o;
                dy = wrap16(dy + o);
                a.yv = 0;
                flags = BLOCK_UP;
                break;
            }
    }

    // The rows of the box after the vertical part: a box resting on a floor does not reach
    // into the floor's row, so walking along it never catches on its tiles.
    const int32_t row0 = cell(top), row1 = cell(bottom);
    if (dx > 0 && cell(right) != cell(a.right)) {
        const int32_t col = cell(right);
        for (int32_t r = row0; r <= row1; ++r)
            if (tile_left_of(tile_at(col, r))) {
                const int32_t o = (right + 1) & tile_mask;
                left -= o;
                right -= o;
                dx = wrap16(dx - o);
                a.xv = 0;
                flags |= BLOCK_RIGHT;
                break;
            }
    } else if (dx < 0 && cell(left) != cell(a.left)) {
        const int32_t col = cell(left);
        for (int32_t r = row0; r <= row1; ++r)
            if (tile_right_of(tile_at(col, r))) {
                const int32_t o = 4096 - (left & tile_mask);
                left += o;
                right += o;
                dx = wrap16(dx + o);
                a.xv = 0;
                flags |= BLOCK_LEFT;
                break;
            }
    }

    a.left = left;
    a.top = top;
    a.right = right;
    a.bottom = bottom;
    a.dx = dx;
    a.dy = dy;
    return flags;
}

void push_on_platform(Actor* player, Actor* creature) {
    const Actor& p = *player;
    const Actor& q = *creature;
    actor_tables.cur_actor = p;
    Actor& a = actor_tables.cur_actor;

    const int16_t g = q.x < p.x ? wrap16(q.right + 1 - p.left) : wrap16(p.right + 1 - q.left);
    int16_t m, l;
    if (q.y < p.y) { // the creature is higher
        m = wrap16(q.dy + 2 - p.dy);
        l = wrap16(q.bottom + 1 - p.top);
    } else {
        m = wrap16(p.dy + 2 - q.dy);
        l = wrap16(p.bottom + 1 - q.top);
    }
    a.dx = a.dy = 0;
    if (m < l) {
        // More overlap across than the two moved into each other vertically: push sideways.
        if (q.x > p.x) {
            a.dx = wrap16(-g);
            if (q.xv < a.xv) a.xv = q.xv;
        } else {
            a.dx = g;
            if (q.xv > a.xv) a.xv = q.xv;
        }
    } else if (q.y > p.y) {
        // Standing on the creature: carried along with its move of this frame.
        a.dx = q.dx;
        a.dy = wrap16(-128 - l);
        if (a.think == player_air) {
            a.think = player_ground;
        } else if (a.think == player_pogo) {
            a.think = player_pogo_land;
            a.timer = 0;
            a.aux1 = a.xv;
            a.xv = 0;
        }
        a.aux3 = 1;
        a.yv = q.yv < 0 ? int16_t(q.yv / 2) : q.yv;
    } else {
        a.dy = l;
        if (q.yv > a.yv) a.yv = q.yv;
    }
    clip_move();
    a.x += a.dx;
    a.y += a.dy;
    update_box();
    *player = actor_tables.cur_actor;
    scroll_follow_player();
}

void push_aside(Actor* player, Actor* creature) {
    const Actor& q = *creature;
    actor_tables.cur_actor = *player;
    Actor& a = actor_tables.cur_actor;
    if ((a.left + a.right) / 2 < (q.left + q.right) / 2)
        a.dx = wrap16(q.left - a.right - 1);
    else
        a.dx = wrap16(q.right + 1 - a.left);
    // The entry still holds the vertical move the level loop already applied this frame;
    // the shove is sideways only, so that move is not made a second time.
    a.dy = 0;
    clip_move();
    a.x += a.dx;
    a.y += a.dy;
    update_box();
    *player = actor_tables.cur_actor;
    scroll_follow_player();
}
