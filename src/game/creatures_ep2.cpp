// Episode 2's creatures, platforms, target machines and their demolition, and its spawner.
#include "game/creatures_ep2.h"

#include "cquarrions_gfx/playfield.h"
#include "episode_data/level_map.h"
#include "game/actor_types.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/creatures_shared.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/player.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

enum { SND_FIRES = 38, SND_BLAST = 37, SND_DIES = 39 };

// Info-plane values of the spawner.
enum : uint16_t {
    SPAWN_BIG_ALIEN = 1,
    SPAWN_HOPPER = 2,
    SPAWN_WALKER = 3,
    SPAWN_CRAWLER = 4,
    SPAWN_FLYER = 5,
    SPAWN_PLATFORM = 6,
    SPAWN_TARGET = 7,
    SPAWN_PLAYER_START = 255,
};

constexpr int32_t half_tile = 2048, quarter_tile = 1024;
// Velocities are position units per tick: at 250 a hopper covers a tile of 4096 units in a little
// over 16 ticks.
constexpr int16_t hopper_speed = 250, walker_speed = 100, walker_dash = 200, platform_speed = 75;
constexpr int16_t crawl_speed = 80, enemy_shot_speed = 350;

Actor& cur() { return actor_tables.cur_actor; }
int ticks() { return playfield.frame_ticks; }
void add_timer(Actor& a) { a.timer = int16_t(a.timer + ticks()); }
bool ep3() { return startup.episode == EPISODE_3; }

// The shared death of hopper, walker and crawler. Changing the contact handler keeps later shots
// from starting it again.
void dies(Actor* self, uint16_t sprite, bool sound) {
    if (sound) sound_play(SND_DIES);
    self->timer = 0;
    self->sprite = sprite;
    self->aux1 = 2;
    self->contact = contact_nothing;
    self->think = think_dying;
}

// Takes positions, not cells, and a ready velocity, so callers that want the creature to face the
// player call toward_player themselves.
Actor& spawn_creature(uint16_t type, int32_t x, int32_t y, uint16_t sprite, int16_t xv, int16_t health,
                      ThinkHandler think, ContactHandler contact) {
    Actor& a = actor_tables.actors[spawn_actor()];
    a.type = type;
    a.x = x;
    a.y = y;
    a.sprite = sprite;
    a.xv = xv;
    a.health = health;
    a.think = think;
    a.contact = contact;
    return a;
}

// The crawler's four states: velocity, the press of the first frame, the base sprite, the flag
// of the surface ahead and of the surface it creeps on, and where it goes from each.
struct CrawlState {
    int16_t xv, yv;
    int16_t press_dx, press_dy;
    uint16_t sprite;
    int ahead_flag, surface_flag;
    int on_ahead, on_lost;            // the next state's index
    int32_t lost_step_x, lost_step_y; // the step into the surface-lost state
};
enum { CRAWL_FLOOR, CRAWL_RIGHT_WALL, CRAWL_CEILING, CRAWL_LEFT_WALL };
// Each state moves along its surface and presses into it with the other velocity. On the floor it
// creeps left and down: a wall on the left leads to the left-wall state, while a lost floor moves
// it 256 down and into the right-wall state, so it turns the corner and climbs down the side.
const CrawlState crawl_states[4] = {
    {-crawl_speed, crawl_speed, 0, quarter_tile, 102, BLOCK_LEFT, BLOCK_DOWN, CRAWL_LEFT_WALL,
     CRAWL_RIGHT_WALL, 0, 256},
    {crawl_speed, crawl_speed, quarter_tile, 0, 108, BLOCK_DOWN, BLOCK_RIGHT, CRAWL_FLOOR, CRAWL_CEILING, 256,
     0},
    {crawl_speed, -crawl_speed, 0, -quarter_tile, 106, BLOCK_RIGHT, BLOCK_UP, CRAWL_RIGHT_WALL,
     CRAWL_LEFT_WALL, 0, -256},
    {-crawl_speed, -crawl_speed, -quarter_tile, 0, 104, BLOCK_UP, BLOCK_LEFT, CRAWL_CEILING, CRAWL_FLOOR,
     -256, 0},
};
// Indexed by the same CRAWL_ values as crawl_states, so the two tables must keep the same order.
const ThinkHandler crawl_thinks[4] = {crawler_floor, crawler_right_wall, crawler_ceiling, crawler_left_wall};

// timer 0 marks a state's first frame, in which crawl adds the press, and says that the surface
// has not been felt yet.
void crawl_enter(Actor& a, int state) {
    a.think = crawl_thinks[state];
    a.timer = 0;
}

void crawl(int state) {
    Actor& a = cur();
    const CrawlState& s = crawl_states[state];
    a.xv = s.xv;
    a.yv = s.yv;
    a.sprite = uint16_t(s.sprite + ((game_clock() >> 5) & 1));
    // The quarter-tile push closes the gap that may remain after a corner; without it the surface
    // might not be reported and the crawler would be taken for falling.
    if (a.timer == 0) {
        a.dx = int16_t(a.dx + s.press_dx);
        a.dy = int16_t(a.dy + s.press_dy);
    }
    const int flags = move_actor();
    // Tested before the surface, because in an inner corner both flags can be set and the crawler
    // has to turn there.
    if (flags & s.ahead_flag) {
        crawl_enter(a, s.on_ahead);
    } else if (flags & s.surface_flag) {
        if (a.timer == 0) a.timer = 1;
    } else if (a.timer != 0) {
        a.x += s.lost_step_x;
        a.y += s.lost_step_y;
        crawl_enter(a, s.on_lost);
    } else {
        a.think = crawler_falling; // no surface under it from the start
        a.timer = 1;
    }
}

// Sets the walking speed whatever the speed before, so a wall ends a dash of 200 and the walker
// comes back at 100.
void walker_bounce(Actor& a, int flags) {
    if (flags & BLOCK_RIGHT) a.xv = -walker_speed;
    if (flags & BLOCK_LEFT) a.xv = walker_speed;
}

void hopper_bounce(Actor& a, int flags) {
    if (flags & BLOCK_RIGHT) a.xv = -hopper_speed;
    if (flags & BLOCK_LEFT) a.xv = hopper_speed;
}

// xv is left alone: flyer_pause does not call move_actor and takes its new velocity from aux1 when
// the pause ends.
void fly_pause(Actor& a, int16_t next_xv) {
    a.aux1 = next_xv;
    a.timer = 0;
    a.think = flyer_pause;
}

// The level's flag in targets_hit, or -1 where the level has no machine.
int target_flag(uint16_t level) {
    static const uint16_t levels[8] = {4, 6, 7, 9, 11, 13, 15, 16};
    for (int k = 0; k < 8; ++k)
        if (levels[k] == level) return k;
    return -1;
}

// A blast at a cell: an explosion there, then the cell's new tile.
void blast(int32_t c, int32_t r, uint16_t tile) {
    sound_play(SND_BLAST);
    Actor& b = actor_tables.actors[spawn_actor()];
    b.type = EP2_DEAD;
    b.x = c << 12;
    b.y = r << 12;
    b.think = think_explosion;
    b.timer = 0;
    b.contact = contact_nothing;
    b.sprite = uint16_t(124 + (random_byte() > 128 ? 1 : 0));
    set_tile_at(c, r, tile);
}

} // namespace

void ep2_install_creature_hooks() {
    // Clears what episode 1's installer may have set, so its hopper handlers cannot be called for
    // these creatures.
    actor_tables.actor_wake_hook = nullptr;
    player_state.stomp_stunned_think = nullptr;
}

namespace {

// One cell of the info plane (the player's start is spawn_level_objects').
void ep2_spawn_cell(uint16_t value, int32_t c, int32_t r, int32_t x, int32_t y) {
    switch (value) {
    case SPAWN_BIG_ALIEN:
        spawn_big_alien(x, y);
        break;
    case SPAWN_HOPPER:
        spawn_type3_hopper(c, r);
        break;
    case SPAWN_WALKER:
        // Health 2 means three player shots: two lower it to 0 and the third, finding 0, kills.
        spawn_creature(EP2_JUMPER, x, y, 88, toward_player(walker_speed, x), 2, ep2_walker_walk,
                       ep2_walker_hit);
        break;
    case SPAWN_CRAWLER:
        spawn_creature(EP2_CRAWLER, x, y, 102, 0, 0, crawler_floor, crawler_hit);
        break;
    case SPAWN_FLYER:
        spawn_creature(EP2_FLYER, x, y, 112, 100, 99, flyer_fly, contact_nothing);
        break;
    case SPAWN_PLATFORM:
        // Raised a quarter tile, 1024 units, above the top of its cell.
        spawn_creature(EP2_PLATFORM, x, y - quarter_tile, 126, platform_speed, 0, ep2_platform_glide,
                       contact_nothing);
        break;
    case SPAWN_TARGET:
        spawn_creature(EP2_TARGET, x, y, 128, 0, 0, machine_idle, machine_hit);
        break;
    default:
        break; // any other value creates nothing
    }
}

} // namespace

// Hands the shared spawner the two parts that differ here, the hook installer and the handler for
// one cell.
void ep2_spawn_objects() { spawn_level_objects(ep2_install_creature_hooks, ep2_spawn_cell); }

// The hopper.

void spawn_type3_hopper(int32_t c, int32_t r) {
    const int32_t x = c << 12;
    spawn_creature(EP2_HOPPER, x, r << 12, 48, toward_player(hopper_speed, x), 1, type3_hopper_walk,
                   type3_hopper_hit);
}

void type3_hopper_walk() {
    Actor& a = cur();
    const int base = ep3() ? -1 : 0; // episode 3's sprites sit one lower
    a.sprite = uint16_t((a.xv <= 0 ? 48 : 52) + base + ((game_clock() >> 4) & 3));
    // Three times the frame's ticks: at 4 ticks a leap starts on 12 of the 256 byte values. The
    // move below still belongs to this frame and already uses the new yv.
    if (random_byte() < 3 * ticks()) {
        a.yv = int16_t(-random_next(400));
        a.think = type3_hopper_in_air;
    }
    apply_gravity();
    const int flags = move_actor();
    // Walking off a ledge leads to the same state as a leap, just without the upward speed.
    if (!(flags & BLOCK_DOWN)) a.think = type3_hopper_in_air;
    hopper_bounce(a, flags);
}

void type3_hopper_in_air() {
    Actor& a = cur();
    const int base = ep3() ? -1 : 0;
    a.sprite = uint16_t((a.xv <= 0 ? 51 : 55) + base);
    apply_gravity();
    const int flags = move_actor();
    if (flags & BLOCK_DOWN) a.think = type3_hopper_walk;
    hopper_bounce(a, flags);
}

// In episode 2 enemy shots kill hoppers as well; in episode 3 the player's shot alone does. Health
// is not consulted, so one hit is enough.
void type3_hopper_hit(Actor* self, Actor* other) {
    const bool hit = ep3() ? other->type == EP3_PLAYER_SHOT
                           : other->type == EP2_PLAYER_SHOT || other->type == EP2_ENEMY_SHOT;
    if (hit) dies(self, ep3() ? 55 : 56, true);
}

// The walker.

void ep2_walker_walk() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 88 : 92) + ((game_clock() >> 4) & 3));
    const int chance = 2 * ticks();
    // Each later draw is made when the one before did not lead to an action. With the lights off,
    // a lucky first draw is passed over and the walker goes on to the dash and shoot draws.
    if (random_byte() < chance && player_state.lights_on) {
        a.yv = int16_t(-random_next(300));
        a.think = ep2_walker_in_air;
    } else if (random_byte() < chance) {
        const bool same_floor = a.y + half_tile == actor_tables.actors[0].y;
        a.xv = toward_player(same_floor ? walker_dash : walker_speed, a.x);
    } else if (random_byte() < chance) {
        a.think = ep2_walker_shoot;
        a.timer = 0;
        a.aux1 = 0;
    }
    apply_gravity();
    const int flags = move_actor();
    walker_bounce(a, flags);
    // Comes last so that having no floor overrides a shooting state chosen above; a walker in the
    // air does not stop to fire.
    if (!(flags & BLOCK_DOWN)) a.think = ep2_walker_in_air;
}

void ep2_walker_in_air() {
    Actor& a = cur();
    a.sprite = uint16_t(98 + (a.xv <= 0 ? 1 : 0));
    apply_gravity();
    const int flags = move_actor();
    if (flags & BLOCK_DOWN) a.think = ep2_walker_walk;
    walker_bounce(a, flags);
}

// There is no move_actor call here, so xv can stay as it is: it gives the facing for sprite and
// shot, and the walk resumes with it.
void ep2_walker_shoot() {
    Actor& a = cur();
    a.sprite = uint16_t(96 + (a.xv > 0 ? 1 : 0));
    add_timer(a);
    // aux1 limits the stop to one shot. This test stands before the one for 50, so a long frame
    // that passes both limits still fires.
    if (a.timer >= 30 && a.aux1 == 0) {
        a.aux1 = 1;
        sound_play(SND_FIRES);
        spawn_enemy_shot(a.x, a.y - 256, a.xv <= 0 ? -enemy_shot_speed : enemy_shot_speed);
    }
    if (a.timer > 50) a.think = ep2_walker_walk;
}

void ep2_walker_hit(Actor* self, Actor* other) {
    if (other->type != EP2_PLAYER_SHOT) return;
    if (self->health <= 0)
        dies(self, 100, true);
    else
        self->health = int16_t(self->health - 1);
}

// The crawler.

void crawler_floor() { crawl(CRAWL_FLOOR); }
void crawler_right_wall() { crawl(CRAWL_RIGHT_WALL); }
void crawler_ceiling() { crawl(CRAWL_CEILING); }
void crawler_left_wall() { crawl(CRAWL_LEFT_WALL); }

// Drops straight down with xv 0 and enters the floor state on landing, whichever surface was
// missing before.
void crawler_falling() {
    Actor& a = cur();
    a.xv = 0;
    a.sprite = uint16_t(102 + ((game_clock() >> 5) & 1));
    apply_gravity();
    if (move_actor() & BLOCK_DOWN) crawl_enter(a, CRAWL_FLOOR);
}

// One hit from either side's shot kills, and without the dying sound.
void crawler_hit(Actor* self, Actor* other) {
    if (other->type == EP2_PLAYER_SHOT || other->type == EP2_ENEMY_SHOT) dies(self, 110, false);
}

// The flyer.

void flyer_fly() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 116 : 112) + ((game_clock() >> 4) & 3));
    if (random_byte() < ticks()) {
        a.think = flyer_burst;
        a.timer = 0;
        a.aux1 = 0;
    }
    // No gravity is applied, so the flyer keeps its height. A wall met in this same frame replaces
    // a burst just chosen with a pause.
    const int flags = move_actor();
    if (flags & BLOCK_LEFT)
        fly_pause(a, 100);
    else if (flags & BLOCK_RIGHT)
        fly_pause(a, -100);
}

void flyer_pause() {
    Actor& a = cur();
    add_timer(a);
    if (a.timer > 50) {
        a.think = flyer_fly;
        a.xv = a.aux1;
    }
    a.sprite = uint16_t(120 + ((game_clock() >> 4) & 1));
}

// Waits 50 ticks, then fires until 150 whenever aux1 has passed 20. At 4 ticks a frame aux1 goes
// 4, 8 and so on to 24, a shot every sixth frame and four in the burst. xv is kept for the facing
// and for flying on.
void flyer_burst() {
    Actor& a = cur();
    a.sprite = uint16_t((a.xv <= 0 ? 116 : 112) + ((game_clock() >> 4) & 3));
    add_timer(a);
    if (a.timer < 50) return;
    if (a.timer > 150) {
        a.think = flyer_fly;
        return;
    }
    a.aux1 = int16_t(a.aux1 + ticks());
    if (a.aux1 > 20) {
        a.aux1 = 0;
        spawn_enemy_shot(a.x, a.y - 1024, a.xv <= 0 ? -enemy_shot_speed : enemy_shot_speed);
        sound_play(SND_FIRES);
    }
}

// The moving platform.

void ep2_platform_glide() {
    Actor& a = cur();
    a.sprite = uint16_t(126 + ((game_clock() >> 5) & 1));
    const int flags = move_actor();
    if (flags & (BLOCK_LEFT | BLOCK_RIGHT)) {
        // aux1 holds the way back, away from the wall, until ep2_platform_pause has counted more
        // than 75 ticks.
        a.aux1 = (flags & BLOCK_LEFT) ? platform_speed : int16_t(-platform_speed);
        a.timer = 0;
        a.xv = 0;
        a.think = ep2_platform_pause;
    }
}

void ep2_platform_pause() {
    Actor& a = cur();
    add_timer(a);
    if (a.timer > 75) {
        a.think = ep2_platform_glide;
        a.xv = a.aux1;
    }
}

// The target machine and its demolition.

void machine_idle() {
    Actor& a = cur();
    a.sprite = uint16_t(128 + ((game_clock() >> 3) & 3));
    const int flags = move_actor();
    if (flags & BLOCK_LEFT) a.xv = platform_speed;
    if (flags & BLOCK_RIGHT) a.xv = -platform_speed;
}

void machine_hit(Actor* self, Actor* other) {
    const int flag = target_flag(level_state.level_number);
    if (flag >= 0) game_state.targets_hit[flag] = 1;
    if (other->type != EP2_PLAYER_SHOT) return;
    // Type 0 gives up the machine's entry; from here the effect carries on, with the machine's
    // cell as the origin of all the demolition's tiles.
    self->type = 0;
    add_score(10000);
    Effect& e = actor_tables.effects[spawn_effect()];
    e.kind = EP2_EFFECT_DEMOLITION;
    e.x = self->x >> 12;
    e.y = self->y >> 12;
    e.param1 = 0;
    e.timer = 0;
    e.think = demolition;
    start_border_flash();
}

void demolition(Effect* e) {
    e->timer = int16_t(e->timer + ticks());
    if (e->timer < 40) return;
    // Subtracting keeps the remainder: 38 plus 5 ticks gives 43, runs a step and leaves 3, so the
    // steps average 40 ticks. At most one step runs in a frame.
    e->timer = int16_t(e->timer - 40);
    const int s = e->param1;
    e->param1 = int16_t(e->param1 + 1);
    const int32_t c = e->x, r = e->y;
    if (s == 0) {
        for (int32_t i = c - 1; i <= c + 1; ++i)
            set_tile_at(i, r - 1, 143);
        set_tile_at(c - 1, r, 546);
        set_tile_at(c, r, 547);
        set_tile_at(c + 1, r, 548);
        set_tile_at(c - 3, r + 4, 506);
    } else if (s == 1) {
        blast(c - 2, r, 492);
    } else if (s == 2) {
        blast(c + 2, r, 492);
    } else if (s <= 5) {
        // Steps 3 to 5 go down the machine's column, one cell each, at rows r + 3 to r + 5.
        blast(c, r + s, 505);
    } else if (s <= 9) {
        // Steps 6 to 9 take columns c + 3 to c + 6, each with three blasts at once, one above the
        // other.
        for (int32_t row = r + 3; row <= r + 5; ++row)
            blast(c + s - 3, row, 549);
    } else {
        // Step 10, the last, changes a block of three by three cells on the left without
        // explosions, then frees the effect by setting its kind to 0.
        for (int32_t i = c - 7; i <= c - 5; ++i)
            for (int32_t row = r + 2; row <= r + 4; ++row)
                set_tile_at(i, row, 533);
        e->kind = 0;
    }
}
