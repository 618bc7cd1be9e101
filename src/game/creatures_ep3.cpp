// Episode 3's creatures, platforms, targets and machines, its closing sequences, and its spawner.
#include "game/creatures_ep3.h"

#include "cquarrions_gfx/playfield.h"
#include "episode_data/level_map.h"
#include "game/actor_types.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/creatures_ep2.h"
#include "game/creatures_shared.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/movement.h"
#include "game/player.h"
#include "pc/speaker.h"
#include "pc/timing.h"

// Creatures and machines run here as small state machines: each actor or effect holds a handler
// pointer, and a change of state is a change of that pointer. Think handlers work on
// actor_tables.cur_actor and mostly move first, then react to the sides move_actor reports as
// blocked; contact handlers receive both actors. Lifts and sliding platforms are effects that live
// in the map's tiles, which they erase and redraw at each step. Info-plane values decide what is
// created. Hits on targets start the sweeps that blast parts of the map, and the last sweep sets
// the level's result.
Ep3Creatures ep3_creatures;

void ep3_creatures_reset() { ep3_creatures = Ep3Creatures{}; }

namespace {

enum {
    SND_RUNNER = 34,
    SND_BLAST = 37,
    SND_FIRES = 38,
    SND_DIES = 39,
    SND_SHOOTER_FIRES = 43,
    SND_PLATFORM_STOPS = 45,
};

// Info-plane values of the spawner.
enum : uint16_t {
    SPAWN_BIG_ALIEN = 1,
    SPAWN_HOPPER = 2,
    SPAWN_THROWER = 3,
    SPAWN_SHOOTER = 4,
    SPAWN_JUMPER = 5,
    SPAWN_RUNNER = 6,
    SPAWN_BLOCK = 7,
    SPAWN_HAZARD = 8,
    SPAWN_PLATFORM_SIDEWAYS = 9,
    SPAWN_PLATFORM_UP_DOWN = 10,
    SPAWN_BIG_ALIEN_TOO = 11,
    SPAWN_FIRST_TARGET = 12,
    SPAWN_SECOND_TARGET = 13,
    SPAWN_CANNON_RIGHT = 14,
    SPAWN_CANNON_DOWN = 15,
    SPAWN_LIFT = 16,
    SPAWN_SLIDING_LEFT = 17,
    SPAWN_SLIDING_RIGHT = 18,
    SPAWN_PLAYER_START = 255,
};

// Tiles the machines draw and test.
enum : uint16_t {
    TILE_EMPTY = 169,
    // Track doubles as a path marker: lifts and sliding platforms climb only while the cell above
    // holds this tile, and they lay it behind them on the way down.
    TILE_TRACK = 597,
    TILE_LIFT_BOTTOM = 471,
    TILE_LIFT_TOP_SIDE = 618,
    TILE_LIFT_BOTTOM_SIDE = 619,
    TILE_LIFT_MIDDLE_SIDE = 620,
    TILE_SLIDING_STOP = 430,
    TILE_SLIDING_RIGHT_END = 621,
    TILE_SLIDING_LEFT_END = 622,
    TILE_SLIDING_MIDDLE = 623,
};

// Positions have 4096 units to a tile, so a cell number is a position shifted right by 12.
constexpr int32_t half_tile = 2048, quarter_tile = 1024;
constexpr int16_t thrower_speed = 50, shooter_speed = 65, runner_speed = 50, runner_flee = 250;
constexpr int16_t bounce_speed = 400, platform_speed = 75, jumper_speed = 250;
constexpr int16_t cannon_period = 400, sliding_period = 35, sliding_wait = 200;
constexpr int16_t lift_down_period = 15, lift_up_period = 40;
constexpr int first_targets_to_close = 6;

Actor& cur() { return actor_tables.cur_actor; }
int ticks() { return playfield.frame_ticks; }
void add_timer(Actor& a) { a.timer = int16_t(a.timer + ticks()); }

// The contact handler is dropped so that further hits cannot start the death again. The frame
// count travels to think_dying in aux1.
void dies(Actor* self, uint16_t sprite, int16_t frames, int sound) {
    sound_play(sound);
    self->timer = 0;
    self->sprite = sprite;
    self->aux1 = frames;
    self->contact = contact_nothing;
    self->think = think_dying;
}

// The new actor's timer and aux fields are not set here. A caller that needs one sets it through
// the returned reference, as the shots do with their base sprite.
Actor& spawn_creature(uint16_t type, int32_t x, int32_t y, uint16_t sprite, int16_t xv, int16_t yv,
                      int16_t health, ThinkHandler think, ContactHandler contact) {
    Actor& a = actor_tables.actors[spawn_actor()];
    a.type = type;
    a.x = x;
    a.y = y;
    a.sprite = sprite;
    a.xv = xv;
    a.yv = yv;
    a.health = health;
    a.think = think;
    a.contact = contact;
    return a;
}

// 400 down toward the player when above him, else up.
int16_t toward_player_y(int16_t speed, int32_t y) {
    // At equal height the result is the negative speed, so the creature starts upward.
    return y < actor_tables.actors[0].y ? speed : int16_t(-speed);
}

// A byte of 128 gives sprite 106 and a byte of 129 gives 105.
uint16_t explosion_pick() { return uint16_t(105 + (random_byte() <= 128 ? 1 : 0)); }

// A shot's explosion where it stands; on a wall it becomes the explosion type.
void explode(Actor& a, bool on_wall) {
    sound_play(SND_BLAST);
    // Off a wall the type stays as it was, so a victim whose handler runs after the shot's own
    // still recognises the shot. Clearing the contact handler there keeps later touches from
    // restarting the explosion.
    if (on_wall)
        a.type = EP3_EXPLOSION;
    else
        a.contact = contact_nothing;
    a.think = think_explosion;
    a.timer = 0;
    a.sprite = explosion_pick();
}

// The fields mean different things per kind. The cannon takes x and y in map units, the lift and
// sliding platform take them as cells, and the sweeps use y as a row. The timer counts ticks for
// cannon and sweeps but is the direction of travel, -1 up and 1 down, for lift and sliding
// platform, which count their ticks in param1.
void spawn_effect_at(int16_t kind, int32_t x, int32_t y, int16_t timer, int16_t param2, EffectHandler think) {
    Effect& e = actor_tables.effects[spawn_effect()];
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.timer = timer;
    e.param1 = 0;
    e.param2 = param2;
    e.param3 = 0;
    e.think = think;
}

// Kind 0 marks a slot as free. The count is left alone, so the other effects keep their places.
void free_effects(int16_t kind) {
    for (int k = 0; k < actor_tables.effect_count && k < MAX_EFFECTS; ++k)
        if (actor_tables.effects[k].kind == kind) actor_tables.effects[k].kind = 0;
}

// A blast at a cell: an explosion there, then the cell emptied. After the second target the
// table is stopped, and spawn_actor keeps it so (the explosion is never run or drawn).
void blast(int32_t c, int32_t r) {
    sound_play(SND_BLAST);
    Actor& b = actor_tables.actors[spawn_actor()];
    b.type = EP3_DEAD;
    b.x = c << 12;
    b.y = r << 12;
    b.think = think_explosion;
    b.timer = 0;
    b.contact = contact_nothing;
    b.sprite = explosion_pick();
    set_tile_at(c, r, TILE_EMPTY);
}

// Whether the player stands on one of the given rows of tiles (his box's bottom on the last unit
// of the row above it) within columns from .. to: a lift's roof or floor, a sliding platform.
bool player_stands_on(int32_t from, int32_t to, int32_t row_a, int32_t row_b) {
    const Actor& p = actor_tables.actors[0];
    // The type test matters as well as the count, because slot 0 is read below as the player's
    // box.
    if (actor_tables.actor_count == 0 || p.type != TYPE_PLAYER) return false; // stopped table
    if ((p.left >> 12) > to || (p.right >> 12) < from) return false;
    // The match is exact: for row 5 his bottom must be 5 * 4096 - 1 = 20479. One unit higher, as
    // in a jump, and he is not carried.
    return p.bottom == (row_a << 12) - 1 || p.bottom == (row_b << 12) - 1;
}

// The rows the tiles under the player moved by: he goes with them, so that he rides a lift or a
// sliding platform up as well as down (the map's solid rows alone would let it rise through
// his feet).
void carry_player(int32_t rows) {
    // The position and the box edges move by the same amount, since the next standing test reads
    // the bottom edge. Going up, rows is -1 and the shift is -4096.
    if (rows == 0) return;
    Actor& p = actor_tables.actors[0];
    const int32_t d = rows * 4096;
    p.y += d;
    p.top += d;
    p.bottom += d;
}

// Cells already empty are passed over, so they get neither a blast nor an actor slot.
void blast_row(int32_t r, int32_t from, int32_t to) {
    for (int32_t c = from; c <= to; ++c)
        if (tile_at(c, r) != TILE_EMPTY) blast(c, r);
}

// The heading is stored reversed, so the thrower turns round to throw and then walks on that way:
// walking right at 50, it stores -50, throws left and leaves left. Clearing aux1 arms the single
// shot of this throw.
void to_throw(Actor& a) {
    a.think = thrower_throw;
    a.aux2 = int16_t(-a.xv);
    a.xv = 0;
    a.aux1 = 0;
    a.timer = 0;
}

// Unlike the thrower, the shooter keeps its heading in aux2, for both the shot and the walk
// afterwards.
void to_shoot(Actor& a) {
    a.think = shooter_shoot;
    a.aux2 = a.xv;
    a.xv = 0;
    a.aux1 = 0;
    a.timer = 0;
}

// Each speed is set from the side that was blocked, not negated, so being blocked on the same side
// two ticks running cannot send the actor back into the wall. No gravity is applied, so both
// speeds stay at 400 in size.
void bounce(Actor& a) {
    const int flags = move_actor();
    if (flags & BLOCK_RIGHT) a.xv = -bounce_speed;
    if (flags & BLOCK_LEFT) a.xv = bounce_speed;
    if (flags & BLOCK_DOWN) a.yv = -bounce_speed;
    if (flags & BLOCK_UP) a.yv = bounce_speed;
}

bool is_player_shot(const Actor* other) { return other->type == EP3_PLAYER_SHOT; }

} // namespace

// Handed to spawn_level_objects, which calls it after loading the level and before the first cell
// creates anything.
void ep3_install_creature_hooks() {
    actor_tables.actor_wake_hook = runner_wake;
    player_state.stomp_stunned_think = nullptr;
}

namespace {

// One cell of the info plane (the player's start is spawn_level_objects').
void ep3_spawn_cell(uint16_t value, int32_t c, int32_t r, int32_t x, int32_t y) {
    // x and y are the cell's corner in map units and c and r its column and row; the tile-drawn
    // machines take the latter.
    switch (value) {
    case SPAWN_BIG_ALIEN:
    case SPAWN_BIG_ALIEN_TOO:
        spawn_big_alien(x, y);
        break;
    case SPAWN_HOPPER:
        spawn_type3_hopper(c, r);
        break;
    case SPAWN_THROWER:
        spawn_creature(EP3_THROWER, x, y, 85, toward_player(thrower_speed, x), 0, 5, thrower_walk,
                       thrower_hit);
        break;
    case SPAWN_SHOOTER:
        spawn_creature(EP3_SHOOTER, x, y + half_tile, 120, toward_player(shooter_speed, x), 0, 1,
                       shooter_walk, shooter_hit);
        break;
    case SPAWN_JUMPER:
        // The speed of 1 gives only a direction, since jumper_watch sets the real speed on its
        // first tick. A health of 3 means four hits, because jumper_hit kills only when it finds
        // 0.
        spawn_creature(EP3_JUMPER, x, y, 77, toward_player(1, x), 0, 3, jumper_watch, jumper_hit);
        break;
    case SPAWN_RUNNER:
        spawn_creature(EP3_RUNNER, x, y, 93, toward_player(runner_speed, x), 0, 1, ep3_runner_walk,
                       ep3_runner_hit);
        break;
    case SPAWN_BLOCK:
        spawn_creature(EP3_BLOCK, x, y, 109, toward_player(bounce_speed, x), toward_player_y(bounce_speed, y),
                       1, block_bounce, contact_nothing);
        break;
    case SPAWN_HAZARD:
        spawn_creature(EP3_HAZARD, x, y, 110, toward_player(bounce_speed, x),
                       toward_player_y(bounce_speed, y), 1, hazard_bounce, contact_nothing);
        break;
    case SPAWN_PLATFORM_SIDEWAYS:
        // The sideways platform sits a quarter tile above its cell's corner, while the vertical
        // one starts exactly on it.
        spawn_creature(EP3_PLATFORM, x, y - quarter_tile, 107, platform_speed, 0, 0, ep3_platform_glide,
                       contact_nothing);
        break;
    case SPAWN_PLATFORM_UP_DOWN:
        spawn_creature(EP3_PLATFORM, x, y, 107, 0, platform_speed, 0, ep3_platform_glide, contact_nothing);
        break;
    case SPAWN_FIRST_TARGET:
        spawn_creature(EP3_FIRST_TARGET, x, y, 114, 0, 0, 0, first_target_pulse, first_target_hit);
        break;
    case SPAWN_SECOND_TARGET:
        spawn_creature(EP3_SECOND_TARGET, x, y, 114, 0, 0, 0, second_target_blink, second_target_hit);
        break;
    case SPAWN_CANNON_RIGHT:
        spawn_effect_at(EP3_EFFECT_CANNON, x, y, 0, 0, cannon);
        break;
    case SPAWN_CANNON_DOWN:
        spawn_effect_at(EP3_EFFECT_CANNON, x, y, 0, 1, cannon);
        break;
    case SPAWN_LIFT:
        // The 1 starts the lift downward, and param2 is the number of ticks per row, which lift
        // changes at each turn.
        spawn_effect_at(EP3_EFFECT_LIFT, c, r, 1, lift_down_period, lift);
        break;
    case SPAWN_SLIDING_LEFT:
        // The first -1 is the direction of travel and the second the side the platform extends to.
        // A left-hand platform therefore starts upward and a right-hand one downward.
        spawn_effect_at(EP3_EFFECT_SLIDING_PLATFORM, c, r, -1, -1, sliding_platform);
        break;
    case SPAWN_SLIDING_RIGHT:
        spawn_effect_at(EP3_EFFECT_SLIDING_PLATFORM, c, r, 1, 1, sliding_platform);
        break;
    default:
        break; // any other value creates nothing
    }
}

} // namespace

void ep3_spawn_objects() { spawn_level_objects(ep3_install_creature_hooks, ep3_spawn_cell); }

void runner_wake() {
    Actor& a = cur();
    // Only the running state is changed; a runner that is walking, warming up or dying is left as
    // it is.
    if (a.type == EP3_RUNNER && a.think == ep3_runner_run) {
        a.think = ep3_runner_walk;
        a.xv = a.x <= actor_tables.actors[0].x ? int16_t(-runner_speed) : runner_speed; // away from him
    }
}

// The thrower and its shot.

void thrower_walk() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 85 : 87) + ((game_clock() >> 4) & 1));
    // Comparing the byte with the ticks passed makes a throw likelier in a long frame, so the rate
    // does not depend on the frame rate.
    if (random_byte() < ticks()) to_throw(a);
    apply_gravity();
    const int flags = move_actor();
    if (!(flags & BLOCK_DOWN)) {
        // It turns at ledges; the step it has just taken into the air is not fallen.
        a.xv = int16_t(-a.xv);
        // With xv just turned from 50 to -50, this takes it back 100 units from the edge. If a
        // throw began in this tick xv is 0 and nothing shifts; the turn is already held in aux2.
        a.x += 2 * a.xv;
        a.dy = 0;
        a.yv = 0;
    }
    if (flags & BLOCK_RIGHT) a.xv = -thrower_speed;
    if (flags & BLOCK_LEFT) a.xv = thrower_speed;
}

void thrower_throw() {
    Actor& a = cur();
    a.sprite = a.aux2 < 0 ? 89 : 90;
    add_timer(a);
    // aux1 lets one shot out per throw, however many ticks remain. A frame long enough to pass
    // both limits still fires before the walk resumes.
    if (a.timer >= 30 && a.aux1 == 0) {
        a.aux1 = 1;
        sound_play(SND_FIRES);
        spawn_creature_shot(a.x, a.y - 256, a.aux2 < 0 ? -150 : 150);
    }
    if (a.timer > 50) {
        a.think = thrower_walk;
        a.xv = a.aux2;
    }
}

void thrower_hit(Actor* self, Actor* other) {
    if (!is_player_shot(other)) return;
    if (self->health <= 1)
        dies(self, 91, 2, SND_DIES);
    else
        self->health = int16_t(self->health - 1);
}

// The shot starts 3328 units below the y given, but the wall test works from y itself. A thrower
// at y 20480 passes 20224, which is row 4, and the added 1 brings the test back to the thrower's
// own row 5.
void spawn_creature_shot(int32_t x, int32_t y, int16_t xv) {
    const uint16_t base = xv < 0 ? 57 : 59;
    Actor& s = spawn_creature(EP3_CREATURE_SHOT, x, y + 3328, base, xv, 0, 0, creature_shot_flight,
                              creature_shot_touch);
    s.timer = int16_t(base); // the base sprite of its two frames
    const int32_t col = x >> 12, row = (y >> 12) + 1;
    const bool blocked =
        xv < 0 ? tile_left_of(tile_at(col, row)) != 0 : tile_right_of(tile_at(col + 1, row)) != 0;
    // Tested last, because explode must overwrite the flight handler and the base sprite kept in
    // the timer.
    if (blocked) explode(s, true);
}

void creature_shot_flight() {
    Actor& a = cur();
    a.sprite = uint16_t(a.timer + ((game_clock() >> 3) & 1));
    if (move_actor() != 0) explode(a, true);
}

void creature_shot_touch(Actor* self, Actor* other) {
    // The shot flies on through dead actors and throwers, including the one that threw it.
    // Anything else it touches sets it off.
    if (other->type == EP3_DEAD || other->type == EP3_THROWER) return;
    explode(*self, false);
}

// The shooter and its shot.

void shooter_walk() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 120 : 118) + ((game_clock() >> 4) & 1));
    if (random_byte() < ticks()) to_shoot(a);
    apply_gravity();
    const int flags = move_actor();
    // This comes after the move because only the move shows whether there is still ground below.
    if (!(flags & BLOCK_DOWN)) to_shoot(a); // it stops at a ledge
    if (flags & BLOCK_RIGHT) a.xv = -shooter_speed;
    if (flags & BLOCK_LEFT) a.xv = shooter_speed;
}

void shooter_shoot() {
    Actor& a = cur();
    a.sprite = uint16_t(122 + (a.aux2 < 0 ? 1 : 0));
    add_timer(a);
    // The shot leaves at 60 ticks and the walk resumes after 80; aux1 again limits it to one shot.
    if (a.timer > 59 && a.aux1 == 0) {
        a.aux1 = 1;
        sound_play(SND_SHOOTER_FIRES);
        const bool left = a.aux2 < 0;
        const uint16_t base = left ? 128 : 126;
        Actor& s = spawn_creature(EP3_SHOOTER_SHOT, left ? a.x : a.x + 4096, a.y + 1024, base,
                                  left ? -200 : 200, 0, 0, shooter_shot_flight, contact_nothing);
        s.timer = int16_t(base);
    }
    if (a.timer > 80) {
        a.think = shooter_walk;
        a.xv = a.aux2;
    }
}

void shooter_hit(Actor* self, Actor* other) {
    if (!is_player_shot(other)) return;
    if (self->health <= 1)
        dies(self, 124, 2, SND_DIES);
    else
        self->health = int16_t(self->health - 1);
}

void shooter_shot_flight() {
    Actor& a = cur();
    a.sprite = uint16_t(a.timer + ((game_clock() >> 3) & 1));
    // The step is written directly, for example 3 ticks at 200 give 600 units, and move_actor is
    // not called, so no wall is ever reported to end the flight.
    a.dx = int16_t(ticks() * a.xv); // through walls: no clipping
}

// The jumper.

void jumper_watch() {
    Actor& a = cur();
    const Actor& player = actor_tables.actors[0];
    const bool left_of = a.x < player.x;
    a.xv = left_of ? jumper_speed : int16_t(-jumper_speed);
    a.sprite = uint16_t((left_of ? 79 : 77) + ((game_clock() >> 5) & 1));
    const int32_t dy = player.y - a.y;
    // It leaps only when the player is within 20480 units, five tiles, above or below. The
    // horizontal distance does not count.
    if (dy >= -20480 && dy <= 20480 && random_byte() < 3 * ticks()) {
        a.yv = int16_t(-random_next(350));
        a.think = jumper_leap;
    }
}

// The horizontal speed set while watching is kept for the whole leap, and landing is the only way
// back to watching.
void jumper_leap() {
    Actor& a = cur();
    a.sprite = a.xv <= 0 ? 81 : 82;
    apply_gravity();
    if (move_actor() & BLOCK_DOWN) a.think = jumper_watch;
}

void jumper_hit(Actor* self, Actor* other) {
    if (!is_player_shot(other)) return;
    if (self->health <= 0)
        dies(self, 83, 2, SND_DIES);
    else
        self->health = int16_t(self->health - 1);
}

// The runner.

void ep3_runner_walk() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 93 : 95) + ((game_clock() >> 5) & 1));
    const int32_t col = a.x >> 12, row = a.y >> 12;
    const int32_t vx = playfield.scroll_tile_x, vy = playfield.scroll_tile_y;
    // With the view at column 10, columns 11 to 28 count as in view. The random byte is drawn only
    // after the first three tests pass and before the last one, so reordering them changes the
    // random sequence.
    if (col > vx && col <= vx + 18 && row > vy && random_byte() < 2 * ticks() && row <= vy + 11) {
        a.timer = 0;
        a.think = ep3_runner_warm_up;
        sound_play(SND_RUNNER);
    }
    apply_gravity();
    const int flags = move_actor();
    if (flags & BLOCK_RIGHT) a.xv = -runner_speed;
    if (flags & BLOCK_LEFT) a.xv = runner_speed;
}

// It stands still here, with no gravity and no move, until the timer passes 24.
void ep3_runner_warm_up() {
    Actor& a = cur();
    a.sprite = uint16_t(97 + ((game_clock() / 10) & 1));
    add_timer(a);
    if (a.timer > 24) {
        a.think = ep3_runner_run;
        a.xv = a.x <= actor_tables.actors[0].x ? int16_t(-runner_flee) : runner_flee; // away from him
    }
}

// Nothing here ends the run; it lasts until runner_wake changes it back or a hit kills the runner.
void ep3_runner_run() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 93 : 95) + ((game_clock() >> 3) & 1));
    apply_gravity();
    const int flags = move_actor();
    // A speed of 1 toward the wall keeps the sign that picks the facing sprite.
    if (flags & BLOCK_LEFT) a.xv = -1; // pressed against the wall
    if (flags & BLOCK_RIGHT) a.xv = 1;
}

void ep3_runner_hit(Actor* self, Actor* other) {
    const uint16_t t = other->type;
    // Health is not looked at: a single touch by the player or by either kind of shot is enough.
    if (t == EP3_PLAYER_SHOT || t == EP3_CREATURE_SHOT || t == TYPE_PLAYER) dies(self, 99, 3, SND_RUNNER);
}

// The bouncing block and hazard.

void block_bounce() { bounce(cur()); }

void hazard_bounce() {
    Actor& a = cur();
    a.sprite = uint16_t(110 + ((game_clock() >> 3) & 3));
    bounce(a);
}

// The platform.

void ep3_platform_glide() {
    Actor& a = cur();
    a.sprite = (game_clock() & 0x20) ? 108 : 107;
    const int flags = move_actor();
    // The speed to leave with is stored in aux1 and aux2 before the platform stops, and the pause
    // copies it back. Sides and ceiling cause a pause, but at the floor it turns at once.
    if (flags & (BLOCK_LEFT | BLOCK_RIGHT)) {
        a.aux1 = (flags & BLOCK_LEFT) ? platform_speed : int16_t(-platform_speed);
        a.aux2 = 0;
        a.xv = 0;
        a.timer = 0;
        a.think = ep3_platform_pause;
    } else if (flags & BLOCK_UP) {
        a.aux1 = 0;
        a.aux2 = platform_speed;
        a.yv = 0;
        a.timer = 0;
        a.think = ep3_platform_pause;
    } else if (flags & BLOCK_DOWN) {
        a.yv = -platform_speed;
    }
}

void ep3_platform_pause() {
    Actor& a = cur();
    add_timer(a);
    if (a.timer > 75) {
        a.think = ep3_platform_glide;
        a.xv = a.aux1;
        a.yv = a.aux2;
    }
}

// The targets and the closing sequences.

void first_target_pulse() {
    Actor& a = cur();
    a.sprite = uint16_t(114 + ((game_clock() >> 3) & 3));
}

void first_target_hit(Actor* self, Actor* other) {
    if (!is_player_shot(other)) return;
    // Type 0 takes the target off the table at once, with no dying state, so it cannot be counted
    // twice.
    self->type = 0;
    start_border_flash();
    add_score(1000);
    ep3_creatures.targets_destroyed = uint16_t(ep3_creatures.targets_destroyed + 1);
    // The test is for equality, so a count beyond 6 does not start a second sweep. The lifts are
    // freed first, since a lift still running would redraw its tiles in the blasted area.
    if (ep3_creatures.targets_destroyed == first_targets_to_close) {
        free_effects(EP3_EFFECT_LIFT);
        spawn_effect_at(EP3_EFFECT_CLOSING, 0, 6, 0, 0, closing_sweep);
    }
}

void second_target_blink() {
    Actor& a = cur();
    a.sprite = uint16_t(146 + (((game_clock() & 0xFF) / 24) & 1));
}

void second_target_hit(Actor* self, Actor* other) {
    if (!is_player_shot(other)) return;
    self->type = 0;
    start_border_flash();
    add_score(1000);
    free_effects(EP3_EFFECT_SLIDING_PLATFORM);
    spawn_effect_at(EP3_EFFECT_FINAL, 0, 2, 0, 0, final_sweep);
    // Effects are kept in their own table, so the final sweep and the border flash go on running
    // after this.
    actor_tables.actor_count = 0; // nothing thinks, touches or is drawn any more
}

// One row goes every 30 ticks, and the remainder is kept so that uneven frames do not slow the
// sweep. Started with y at 6, it steps before it blasts, so the rows are 7 to 18.
void closing_sweep(Effect* e) {
    e->timer = int16_t(e->timer + ticks());
    if (e->timer < 30) return;
    e->timer = int16_t(e->timer - 30);
    e->y += 1;
    if (e->y >= 19) {
        e->kind = 0;
        return;
    }
    blast_row(e->y, 5, 7);
    blast_row(e->y, 17, 19);
}

void final_sweep(Effect* e) {
    e->timer = int16_t(e->timer + ticks());
    if (e->timer < 20) return;
    e->timer = int16_t(e->timer - 20);
    e->y += 1;
    // Started at row 2, the sweep blasts rows 3 to 18 and then counts on through empty steps,
    // which hold the level's end back until row 24. That is 22 steps of 20 ticks, 440 in all.
    if (e->y >= 24) {
        e->kind = 0;
        level_loop.level_result = 1;
        return;
    }
    if (e->y <= 18) blast_row(e->y, 8, 16);
}

// The machines.

void cannon(Effect* e) {
    e->timer = int16_t(e->timer + ticks());
    if (e->timer < cannon_period) return;
    e->timer = int16_t(e->timer - cannon_period);
    sound_play(SND_FIRES);
    const bool down = e->param2 != 0;
    // The shot shares the creature shot's type, so it kills runners and hurts big aliens, but
    // having no contact handler it flies on until a wall stops it.
    spawn_creature(EP3_CREATURE_SHOT, down ? e->x + 1024 : e->x, down ? e->y : e->y + 768, down ? 104 : 103,
                   down ? 0 : 400, down ? 400 : 0, 0, cannon_shot_flight, contact_nothing);
}

void cannon_shot_flight() {
    Actor& a = cur();
    if (move_actor() != 0) explode(a, true);
}

void lift(Effect* e) {
    e->param1 = int16_t(e->param1 + ticks());
    if (e->param1 < e->param2) return;
    e->param1 = int16_t(e->param1 - e->param2);
    const int32_t c = e->x;
    int32_t r = e->y;
    const int32_t was = r;
    // The rider must be looked for before r changes, because his feet are compared with the rows
    // the lift still occupies.
    const bool rider = player_stands_on(c - 1, c + 1, r, r + 2); // on its roof or its floor
    set_tile_at(c, r, TILE_EMPTY);
    for (int32_t i = 0; i < 3; ++i) {
        set_tile_at(c - 1, r + i, TILE_EMPTY);
        set_tile_at(c + 1, r + i, TILE_EMPTY);
    }
    if (e->timer < 0) {
        // Climbing uses up the track laid on the way down. A lift that left track at row 5 and now
        // stands at row 6 finds it and moves to 5; where the cell above holds anything else, it
        // turns without moving in this step.
        if (r > 0 && tile_at(c, r - 1) == TILE_TRACK) {
            r -= 1;
        } else {
            e->timer = 1;
            e->param2 = lift_down_period;
        }
    } else if (tile_at(c, r + 3) == TILE_LIFT_BOTTOM || r + 3 >= level_map.map_height) {
        // The bottom stop, or the map's edge when the track runs off it.
        e->timer = -1;
        e->param2 = lift_up_period;
    } else {
        // Without this tile left behind, the lift would find no track above it on the way back and
        // could not climb.
        set_tile_at(c, r, TILE_TRACK);
        r += 1;
    }
    e->y = r;
    if (rider) carry_player(r - was);
    set_tile_at(c, r, TILE_TRACK);
    set_tile_at(c - 1, r, TILE_LIFT_TOP_SIDE);
    set_tile_at(c + 1, r, TILE_LIFT_TOP_SIDE);
    set_tile_at(c - 1, r + 1, TILE_LIFT_MIDDLE_SIDE);
    set_tile_at(c + 1, r + 1, TILE_LIFT_MIDDLE_SIDE);
    set_tile_at(c - 1, r + 2, TILE_LIFT_BOTTOM_SIDE);
    set_tile_at(c + 1, r + 2, TILE_LIFT_BOTTOM_SIDE);
}

void sliding_platform(Effect* e) {
    e->param1 = int16_t(e->param1 + ticks());
    // During the wait param1 counts toward 200 in place of the step period, and the tiles stay as
    // they were drawn.
    if (e->param3) { // waiting at the bottom stop
        if (e->param1 > sliding_wait) {
            e->param1 = 0;
            e->param3 = 0;
        }
        return;
    }
    if (e->param1 < sliding_period) return;
    e->param1 = int16_t(e->param1 - sliding_period);
    const int32_t c = e->x, side = e->param2 < 0 ? -1 : 1;
    int32_t r = e->y;
    const int32_t was = r;
    // The platform covers four cells from c toward its side: at column 10 these are 7 to 10 on the
    // left or 10 to 13 on the right. It has a single surface, so the same row is passed twice.
    const bool rider = player_stands_on(side < 0 ? c - 3 : c, side < 0 ? c : c + 3, r, r);
    for (int32_t i = 0; i <= 3; ++i)
        set_tile_at(c + side * i, r, TILE_EMPTY);
    if (e->timer < 0) {
        if (r > 0 && tile_at(c, r - 1) == TILE_TRACK)
            r -= 1;
        else
            e->timer = 1;
    } else if (tile_at(c, r + 1) == TILE_SLIDING_STOP) {
        e->timer = -1;
        sound_play(SND_PLATFORM_STOPS);
        // The leftover ticks are dropped so that the wait is counted from zero. The function still
        // goes on to redraw the erased tiles at the same row.
        e->param1 = 0;
        e->param3 = 1;
    } else if (r + 1 >= level_map.map_height) {
        e->timer = -1; // the track runs off the map: turn at its edge
    } else {
        set_tile_at(c, r, TILE_TRACK);
        r += 1;
    }
    e->y = r;
    if (rider) carry_player(r - was);
    const uint16_t inner = side < 0 ? TILE_SLIDING_LEFT_END : TILE_SLIDING_RIGHT_END;
    const uint16_t outer = side < 0 ? TILE_SLIDING_RIGHT_END : TILE_SLIDING_LEFT_END;
    set_tile_at(c, r, inner);
    set_tile_at(c + side, r, TILE_SLIDING_MIDDLE);
    set_tile_at(c + 2 * side, r, TILE_SLIDING_MIDDLE);
    set_tile_at(c + 3 * side, r, outer);
}
