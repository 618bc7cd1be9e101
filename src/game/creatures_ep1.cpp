// Episode 1's creatures and map effects, and its spawner.
#include "game/creatures_ep1.h"

#include <cstdlib>

#include "cquarrions_gfx/playfield.h"
#include "game/actor_types.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/creatures_shared.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/player.h"
#include "pc/speaker.h"
#include "pc/timing.h"

namespace {

enum {
    SND_ICE_BREAKS = 19,
    SND_ICE_FIRED = 23,
    SND_HOPPER_DIES = 34,
    SND_RUNNER_DIES = 35,
    SND_GUNNER_FIRES = 38,
};

// Info-plane values of the spawner.
enum : uint16_t {
    SPAWN_HOPPER = 1,
    SPAWN_RUNNER = 2,
    SPAWN_BIG_ALIEN = 3,
    SPAWN_WALKER = 4,
    SPAWN_GUNNER = 5,
    SPAWN_ICE_CANNON_FIRST = 6, // to 9: directions 0 to 3
    SPAWN_ICE_CANNON_LAST = 9,
    SPAWN_TARGET = 10,
    SPAWN_PLAYER_START = 255,
};

// Positions count 4096 units to a tile, so a cell number becomes a position with << 12 and half a
// tile is 2048.
constexpr int32_t half_tile = 2048;

// Think handlers take no argument and reach the actor whose turn it is through here; contact
// handlers get both actors as pointers instead.
Actor& cur() { return actor_tables.cur_actor; }
int ticks() { return playfield.frame_ticks; }
// Adds elapsed ticks rather than frames, so the limits the handlers compare timer with are lengths
// of time and may be overshot by part of a frame.
void add_timer(Actor& a) { a.timer = int16_t(a.timer + ticks()); }
void gravity_and_move() {
    apply_gravity();
    move_actor();
}

bool is_shot(const Actor* other) { return other->type == EP1_PLAYER_SHOT || other->type == EP1_ENEMY_SHOT; }

// A creature killed by a shot: its dying frames, thrown up a little.
void dies(Actor* self, uint16_t sprite, int sound) {
    self->sprite = sprite;
    self->aux1 = 2;
    self->timer = 0;
    self->yv = -80;
    self->think = think_dying;
    // With the contact handler swapped, a second shot no longer reaches hopper_hit or runner_hit,
    // so the dying state and its sound start once.
    self->contact = contact_nothing;
    sound_play(sound);
}

// Takes a cell, not a position. Cell (5, 3) with lowered set gives x 20480 and y 12288 + 2048 =
// 14336. A speed of 0 creates the creature standing still.
Actor& spawn_creature(uint16_t type, int32_t c, int32_t r, bool lowered, uint16_t sprite, int16_t speed,
                      ThinkHandler think, ContactHandler contact) {
    Actor& a = actor_tables.actors[spawn_actor()];
    a.type = type;
    a.x = c << 12;
    a.y = (r << 12) + (lowered ? half_tile : 0);
    a.sprite = sprite;
    // toward_player is given a.x, so x has to be set before this line.
    a.xv = speed ? toward_player(speed, a.x) : 0;
    a.think = think;
    a.contact = contact;
    return a;
}

// An effect holds cell numbers, where an actor holds positions. The direction is kept in timer for
// the cannon's whole life; ice_cannon switches on it and does not count with it.
void spawn_ice_cannon(int32_t c, int32_t r, int16_t direction) {
    Effect& e = actor_tables.effects[spawn_effect()];
    e.kind = EP1_EFFECT_ICE_CANNON;
    e.x = c;
    e.y = r;
    e.timer = direction;
    e.think = ice_cannon;
}

// Stops the walker and keeps in aux1 the velocity that walker_pause gives back, so the turn is
// decided here and takes effect after the pause.
void walker_to_pause(Actor& a, int16_t next_xv) {
    a.aux1 = next_xv;
    a.xv = 0;
    a.timer = 0;
    a.think = walker_pause;
}

void gunner_to_pause(Actor& a, int16_t next_xv) {
    a.aux1 = next_xv;
    a.xv = 0;
    a.timer = 0;
    a.think = gunner_pause;
}

} // namespace

// Both hooks outlive a level, so an episode's spawner has to set them; episode 2's installer
// clears them, which keeps the hopper handlers out of its levels.
void ep1_install_creature_hooks() {
    actor_tables.actor_wake_hook = hopper_wake;
    player_state.stomp_stunned_think = hopper_stunned;
}

void ep1_spawn_objects() {
    // Must come first: the info plane and the map size read below belong to the level loaded here.
    load_level(level_state.level_number);
    ep1_install_creature_hooks();
    actor_tables.actors[MAX_ACTORS].type = 0; // the spare entry: a new level warns afresh
    if (!level_map.info_plane) return;
    for (int32_t r = 0; r < level_map.map_height; ++r) {
        for (int32_t c = 0; c < level_map.map_width; ++c) {
            const uint16_t v = info_at(c, r);
            switch (v) {
            case SPAWN_HOPPER:
                spawn_creature(EP1_HOPPER, c, r, true, 48, 60, hopper_walk, hopper_hit);
                break;
            case SPAWN_RUNNER:
                spawn_creature(EP1_RUNNER, c, r, false, 60, 0, runner_look, runner_hit);
                break;
            case SPAWN_BIG_ALIEN:
                spawn_big_alien(c << 12, r << 12);
                break;
            case SPAWN_WALKER:
                spawn_creature(EP1_WALKER, c, r, false, 96, 90, walker_walk, walker_shot_pause);
                break;
            case SPAWN_GUNNER:
                spawn_creature(EP1_GUNNER, c, r, true, 106, 90, gunner_drop, contact_nothing);
                break;
            case SPAWN_TARGET:
                spawn_creature(EP1_TARGET, c, r, false, 114, 0, think_nothing, target_hit);
                break;
            case SPAWN_PLAYER_START:
                // The player is entry 0 and is moved, not created. If a level held several starts,
                // the last one met in row order would count.
                actor_tables.actors[0].x = c << 12;
                actor_tables.actors[0].y = (r << 12) + half_tile;
                break;
            default:
                // Values 6 to 9 become directions 0 to 3; 8, for instance, gives direction 2, a
                // block fired straight down.
                if (v >= SPAWN_ICE_CANNON_FIRST && v <= SPAWN_ICE_CANNON_LAST)
                    spawn_ice_cannon(c, r, int16_t(v - SPAWN_ICE_CANNON_FIRST));
                break; // any other value creates nothing
            }
        }
    }
}

// The hopper.

void hopper_walk() {
    Actor& a = cur();
    // A hop or a look around is drawn only while yv is 0, so a hopper that is rising or falling
    // keeps its course.
    if (a.yv == 0) {
        // Comparing a random byte with the frame's ticks makes the chance grow with the frame's
        // length: 4 ticks give 4 of the 256 byte values, so the rate over time hardly depends on
        // the frame rate.
        if (random_byte() < ticks()) {
            a.yv = int16_t(-random_next(128));
        } else if (random_byte() < ticks()) {
            a.think = hopper_look;
            a.timer = 0;
        }
    }
    // Two frames for each facing, 54 and 55 to the left, 52 and 53 to the right, changing every 16
    // clock units. An xv of 0 counts as left.
    a.sprite = uint16_t((a.xv <= 0 ? 54 : 52) + ((game_clock() >> 4) & 1));
    apply_gravity();
    const int flags = move_actor();
    if (flags & BLOCK_RIGHT) a.xv = -60;
    if (flags & BLOCK_LEFT) a.xv = 60;
}

void hopper_look() {
    Actor& a = cur();
    a.xv = 0;
    a.sprite = uint16_t(48 + ((game_clock() >> 5) & 3));
    add_timer(a);
    if (a.timer >= 200) {
        a.think = hopper_walk;
        a.xv = toward_player(60, a.x);
    }
    gravity_and_move();
}

void hopper_stunned() {
    Actor& a = cur();
    a.sprite = uint16_t(56 + ((game_clock() >> 4) & 1));
    add_timer(a);
    if (a.timer >= 800) {
        // hopper_look counts in the same timer up to 200; left at 800 it would end on its first
        // frame.
        a.timer = 0;
        a.think = hopper_look;
    }
    a.xv = 0;
    gravity_and_move();
}

void hopper_hit(Actor* self, Actor* other) {
    if (is_shot(other)) dies(self, 58, SND_HOPPER_DIES);
}

// Checks type and handler, so other creatures, and hoppers that are not stunned, pass through
// unchanged.
void hopper_wake() {
    Actor& a = cur();
    if (a.type == EP1_HOPPER && a.think == hopper_stunned) {
        a.think = hopper_look;
        a.timer = 0;
    }
}

// The runner.

void runner_look() {
    Actor& a = cur();
    a.xv = 0;
    a.sprite = uint16_t(60 + ((game_clock() >> 5) & 3));
    add_timer(a);
    gravity_and_move();
    if (a.timer >= 80) {
        a.think = runner_run;
        // At full speed only when standing on the player's floor.
        const bool same_floor = a.y + half_tile == actor_tables.actors[0].y;
        // The test is for exact equality. A runner spawned in row 10 has y 40960 and a player
        // started in that row 43008, which is 2048 more, so they match; a player in mid-jump
        // generally does not, and the runner sets off at 60.
        a.xv = toward_player(same_floor ? 220 : 60, a.x);
    }
}

void runner_run() {
    Actor& a = cur();
    // Full speed rules out stopping to look; a runner at 220 goes on until something below changes
    // its speed.
    if (a.yv == 0 && std::abs(a.xv) < 220 && random_byte() < ticks()) {
        a.think = runner_look;
        a.timer = 0;
    }
    a.sprite = uint16_t((a.xv <= 0 ? 66 : 64) + ((game_clock() >> 4) & 1));
    apply_gravity();
    const int flags = move_actor();
    // A wall cuts 220 down to 60. That allows the look-around draw above again and rules out leaps
    // until runner_look grants full speed once more.
    if (flags & BLOCK_RIGHT) a.xv = -60;
    if (flags & BLOCK_LEFT) a.xv = 60;
    // While running, timer is a flag: the floor clears it and the leap sets it, so a second leap
    // needs a landing first. Slow runners simply fall off a ledge.
    if (flags & BLOCK_DOWN) {
        a.timer = 0;
    } else if ((a.xv == 220 || a.xv == -220) && a.timer == 0) {
        a.timer = 1; // one leap off a ledge
        a.yv = -200;
    }
}

void runner_hit(Actor* self, Actor* other) {
    if (is_shot(other)) dies(self, 68, SND_RUNNER_DIES);
}

// The walker.

void walker_walk() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 92 : 88) + ((game_clock() >> 5) & 3));
    apply_gravity();
    const int flags = move_actor();
    if (!(flags & BLOCK_DOWN)) {
        // At a ledge: step back and turn instead of falling.
        a.dy = 0;
        // dx is the step of this frame, still to be applied. Turning 360 into -720 carries the
        // walker back beyond where the frame began, onto floor it has already crossed.
        a.dx = int16_t(-2 * a.dx);
        walker_to_pause(a, int16_t(-a.xv));
    } else if (flags & BLOCK_RIGHT) {
        walker_to_pause(a, -90);
    } else if (flags & BLOCK_LEFT) {
        walker_to_pause(a, 90);
    }
}

void walker_pause() {
    Actor& a = cur();
    add_timer(a);
    if (a.timer > 50) {
        a.think = walker_walk;
        a.xv = a.aux1;
    }
    a.sprite = uint16_t(96 + ((game_clock() >> 5) & 1));
    gravity_and_move();
}

// The walker has no dying state here. A player's shot during walker_pause restarts the 50 ticks
// and so holds it in place; during walker_walk it changes nothing, since walker_to_pause clears
// timer anyway.
void walker_shot_pause(Actor* self, Actor* other) {
    if (other->type == EP1_PLAYER_SHOT) self->timer = 0;
}

// The gunner.

void gunner_drop() {
    // The velocity given at the spawn, 90 toward the player, stays in force during the drop and is
    // the one gunner_walk starts with.
    apply_gravity();
    if (move_actor() & BLOCK_DOWN) cur().think = gunner_walk;
}

void gunner_walk() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 102 : 98) + ((game_clock() >> 3) & 3));
    if (random_byte() < ticks()) {
        a.think = gunner_fire;
        // aux1 may still hold the velocity of the last pause; gunner_fire reads it as "shot
        // already fired", so it must be cleared. The facing moves to aux2 because xv becomes 0.
        a.aux1 = 0;
        a.aux2 = a.xv;
        a.xv = 0;
        a.timer = 0; // xv 0: the move below only keeps it on its floor
    }
    // Gravity serves as a floor probe here: it presses the gunner down so that move_actor can
    // report BLOCK_DOWN, and the fall itself is then cancelled.
    apply_gravity();
    const int flags = move_actor();
    a.yv = 0; // it never falls once walking
    a.dy = 0;
    if (flags & BLOCK_DOWN) {
        if (flags & BLOCK_RIGHT)
            gunner_to_pause(a, -90);
        else if (flags & BLOCK_LEFT)
            gunner_to_pause(a, 90);
    } else if (a.sprite > 101) { // walking left off a ledge: back and turn right
        a.dx = int16_t(180 * ticks());
        gunner_to_pause(a, 90);
    } else {
        a.dx = int16_t(-180 * ticks());
        gunner_to_pause(a, -90);
    }
}

void gunner_pause() {
    Actor& a = cur();
    add_timer(a);
    a.sprite = uint16_t(106 + ((game_clock() >> 4) & 1));
    if (a.timer > 50) {
        a.think = gunner_walk;
        a.xv = a.aux1;
    }
}

void gunner_fire() {
    Actor& a = cur();
    add_timer(a);
    // aux1 lets one shot out once 80 ticks have passed; after 120 the gunner pauses, and the pause
    // reuses aux1 for the new velocity toward the player.
    if (a.aux1 == 0 && a.timer > 80) {
        sound_play(SND_GUNNER_FIRES);
        spawn_enemy_shot(a.x, a.y, a.aux2 < 0 ? -350 : 350);
        a.aux1 = 1;
    }
    if (a.timer > 120) gunner_to_pause(a, toward_player(90, a.x));
}

// The target object.

void target_hit(Actor* self, Actor* other) {
    if (other->type != EP1_PLAYER_SHOT) return;
    self->think = think_explosion;
    self->timer = 0;
    self->contact = contact_nothing;
    self->sprite = random_byte() < 129 ? 111 : 110;
    Effect& e = actor_tables.effects[spawn_effect()];
    e.kind = EP1_EFFECT_CONSTRUCTION;
    e.x = self->x >> 12;
    // The construction starts in the row below the target.
    e.y = (self->y >> 12) + 1;
    e.think = construction;
    // The target finishes the level's last big alien, wherever it is; with none there is
    // nothing more to do.
    const int top = actor_tables.actor_count < MAX_ACTORS ? int(actor_tables.actor_count) : int(MAX_ACTORS);
    // Entry 0 is the player and entry MAX_ACTORS the spare, so the search runs from the highest
    // entry in use down to 1 and stops at the first match.
    for (int k = top - 1; k > 0; --k) {
        Actor& alien = actor_tables.actors[k];
        if (alien.type == EP1_BIG_ALIEN) {
            kill_big_alien(alien, false);
            break;
        }
    }
}

void construction(Effect* e) {
    // param1 remembers the last step, so one row is built every 32 clock units however many frames
    // pass. The mask keeps the step inside int16_t.
    const int16_t step = int16_t((game_clock() >> 5) & 0x7FF);
    if (step == e->param1) return;
    e->param1 = step;
    const int32_t c = e->x, r = e->y;
    set_tile_at(c - 4, r, 155);
    set_tile_at(c - 4, r + 1, 476);
    set_tile_at(c - 4, r + 2, 489);
    for (int32_t i = c - 3; i <= c + 3; ++i) {
        set_tile_at(i, r, 155);
        set_tile_at(i, r + 1, 477);
        set_tile_at(i, r + 2, 490);
    }
    set_tile_at(c + 4, r, 155);
    set_tile_at(c + 4, r + 1, 478);
    set_tile_at(c + 4, r + 2, 491);
    // The next step starts a row lower and overwrites two of these three rows. A construction
    // starting at row 11 ends with tile 155 in rows 11 to 14 and the two edge rows in 15 and 16.
    e->y += 1;
    e->timer = int16_t(e->timer + 1);
    if (e->timer >= 4) e->kind = 0;
}

// The ice cannon, its blocks and their shards.

void ice_cannon(Effect* e) {
    const int16_t step = int16_t((game_clock() >> 7) & 0x1FF);
    if (step == e->param1) return;
    // Noted before the view test, so a cannon out of view uses up its turn and does not fire the
    // moment it scrolls in. All cannons follow the same clock and fire together.
    e->param1 = step;
    const int32_t vx = playfield.scroll_tile_x, vy = playfield.scroll_tile_y;
    // The margin is three tiles on the near sides: with the view at column 40, cannons in columns
    // 37 to 63 fire.
    if (e->x < vx - 3 || e->x > vx + 23 || e->y < vy - 3 || e->y > vy + 13) return;
    sound_play(SND_ICE_FIRED);
    Actor& b = actor_tables.actors[spawn_actor()];
    b.type = EP1_ICE_BLOCK;
    b.x = e->x << 12;
    b.y = e->y << 12;
    b.sprite = 112;
    b.think = ice_flight;
    b.contact = ice_touch;
    switch (e->timer) {
    case 0:
        // The block fired to the upper right starts one tile right of the cannon's cell; the other
        // directions start in the cell itself.
        b.x += 4096;
        b.xv = 200;
        b.yv = -200;
        break;
    case 1:
        b.yv = -200;
        break;
    case 2:
        b.yv = 200;
        break;
    default:
        b.xv = -200;
        b.yv = -200;
        break;
    }
}

void ice_flight() {
    // The block flies straight, without gravity, until move_actor reports any blocked side; then
    // it breaks into four shards, one for each diagonal.
    if (move_actor() == 0) return;
    Actor& a = cur();
    a.type = 0;
    static const int16_t shard_v[4][2] = {{300, 300}, {300, -300}, {-300, 300}, {-300, -300}};
    for (const auto& v : shard_v) {
        Actor& s = actor_tables.actors[spawn_actor()];
        s.type = EP1_ICE_SHARD;
        s.x = a.x;
        s.y = a.y;
        s.sprite = 113;
        s.xv = v[0];
        s.yv = v[1];
        s.think = ice_shard;
        s.contact = contact_nothing;
    }
    sound_play(SND_ICE_BREAKS);
}

void ice_shard() {
    Actor& a = cur();
    add_timer(a);
    if (a.timer > 60) {
        a.type = 0;
        return;
    }
    apply_gravity();
    // Shards pass through walls: no clipping.
    a.dx = int16_t(a.dx + ticks() * a.xv);
    a.dy = int16_t(a.dy + ticks() * a.yv);
}

// Replacing the think handler means ice_flight does not run again, so a block that met the player
// leaves no shards.
void ice_touch(Actor* self, Actor* other) {
    if (other->type == TYPE_PLAYER) self->think = think_remove;
}
