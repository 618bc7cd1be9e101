// The player's shots and their explosions, and each episode's rules for what touching a
// creature does to the player.
#include "cquarrions_gfx/playfield.h"
#include "game/actor_types.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/player.h"
#include "game/player_internal.h"
#include "pc/speaker.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

// Gives the player's touches and shots their rules for the running episode. A shot starts in
// spawn_player_shot, moves by player_shot_flight, and ends in explode on hitting a wall or an
// actor; think_explosion then runs its timer and finally sets its type to 0. player_contact passes
// each touch to one of three episode handlers, which act by changing the player's think, speed and
// timer or by calling kill_player. An episode number out of range counts as episode 1, which keeps
// the table lookups within bounds.
int ep() {
    return (startup.episode >= EPISODE_1 && startup.episode < EPISODE_COUNT) ? startup.episode : EPISODE_1;
}

// A shot turning into an explosion: on a wall (or at once) the explosion type marks it for its
// first frame; on an actor the type stays, so that the actor's own handler still sees a shot.
void explode(Actor& a, bool on_wall) {
    sound_play(SND_SHOT_EXPLODES);
    // think_explosion counts up from this timer, so whatever the shot left in it must go.
    a.timer = 0;
    a.think = think_explosion;
    // Values 129 to 255 pick the first picture and 0 to 128 the second, so the odds are 127 to
    // 129.
    a.sprite = explosion_sprite(random_byte() > 128 ? 0 : 1);
    if (on_wall)
        a.type = explosion_type();
    else
        a.contact = contact_nothing;
}

// Episode 1, touching the hopper when it is not stunned: stomping on it from above stuns
// it; otherwise it shoves the player away.
void touch_hopper(Actor* p, Actor* o) {
    // A hopper that is already stunned neither pushes nor can be stomped again.
    if (player_state.stomp_stunned_think && o->think == player_state.stomp_stunned_think) return;
    // A stomp needs a falling player at least 2048 units, half a tile, higher than the hopper.
    // With the hopper at y 10240, a player at 8192 stomps it and one at 8193 is shoved.
    if (p->yv > 0 && p->y + 2047 < o->y) {
        if (player_state.stomp_stunned_think) {
            o->think = player_state.stomp_stunned_think;
            o->timer = 0;
        }
        p->yv = 0;
        p->think = player_ground;
        sound_play(SND_STOMP);
        return;
    }
    p->yv = 0;
    // A creature standing still has xv 0 and so pushes to the left.
    p->xv = o->xv > 0 ? 240 : -240;
    sound_play(SND_PUSHED);
}

void stun(Actor* p, Actor* o) {
    // A touch can last many frames; without this test each of them would set the timer back to
    // 400.
    if (p->think == player_stunned) return;
    p->think = player_stunned;
    p->xv = o->xv;
    p->yv = o->yv;
    p->timer = 400;
}

} // namespace

uint16_t player_shot_type() {
    static const uint16_t types[EPISODE_COUNT] = {EP1_PLAYER_SHOT, EP2_PLAYER_SHOT, EP3_PLAYER_SHOT};
    return types[ep()];
}
uint16_t player_shot_sprite() {
    static const uint16_t sprites[EPISODE_COUNT] = {108, 122, 102};
    return sprites[ep()];
}
uint16_t explosion_type() {
    static const uint16_t types[EPISODE_COUNT] = {EP1_EXPLOSION, EP2_EXPLOSION, EP3_EXPLOSION};
    return types[ep()];
}
uint16_t explosion_sprite(int k) {
    static const uint16_t sprites[EPISODE_COUNT][2] = {{110, 111}, {124, 125}, {105, 106}};
    return sprites[ep()][k ? 1 : 0];
}

// The shot starts 2304 units, nine pixels, below the given y. The wall test uses the row after the
// one holding y: x 20480 and y 8192 give column 5 and row 3.
void spawn_player_shot(int32_t x, int32_t y) {
    const int16_t slot = spawn_actor();
    Actor& s = actor_tables.actors[slot];
    s.type = player_shot_type();
    s.sprite = player_shot_sprite();
    s.x = x;
    s.y = y + 2304;
    s.yv = 0;
    s.think = player_shot_flight;
    s.contact = player_shot_contact;
    // A shot fired into a wall explodes where it starts.
    const int32_t col = x >> 12, row = (y >> 12) + 1;
    bool blocked;
    // Facing right tests the next column, facing left the column holding x. A facing of 0 counts
    // as right.
    if (player_state.facing >= 0) {
        s.xv = 400;
        blocked = tile_right_of(tile_at(col + 1, row)) != 0;
    } else {
        s.xv = -400;
        blocked = tile_left_of(tile_at(col, row)) != 0;
    }
    if (blocked) explode(s, true);
}

void player_shot_flight() {
    // A nonzero result from move_actor means that the way was blocked.
    if (move_actor() != 0) explode(actor_tables.cur_actor, true);
}

void player_shot_contact(Actor* self, Actor* other) {
    // An explosion takes the dead type on its first think, so later shots pass through it as they
    // pass through dead creatures.
    if (other->type == TYPE_PLAYER || other->type == dead_type()) return;
    explode(*self, false);
}

void think_explosion() {
    Actor& a = actor_tables.cur_actor;
    // The type that explode left lasts only until this first call. At 6 ticks a frame the timer
    // reads 6, 12, 18 and 24, and the fourth call removes the actor.
    a.type = static_cast<uint16_t>(dead_type());
    a.timer = static_cast<int16_t>(a.timer + playfield.frame_ticks);
    if (a.timer > 20) a.type = 0;
}

void player_contact_1(Actor* p, Actor* o) {
    switch (o->type) {
    case EP1_HOPPER:
        touch_hopper(p, o);
        break;
    case EP1_WALKER:
    case EP1_GUNNER:
        p->yv = 0;
        p->xv = o->xv > 0 ? 240 : -240;
        sound_play(SND_PUSHED);
        break;
    case EP1_RUNNER:
    case EP1_BIG_ALIEN:
        kill_player();
        break;
    case EP1_ENEMY_SHOT: // a frozen player only thaws sooner
        if (p->think == player_frozen)
            p->timer = 0;
        else
            kill_player();
        break;
    case EP1_ICE_BLOCK:
        // The player takes on the block's speed and moves along with it. Unlike stun, a new touch
        // while frozen starts the 800 again.
        p->think = player_frozen;
        p->xv = o->xv;
        p->yv = o->yv;
        p->timer = 800;
        sound_play(SND_FROZEN);
        break;
    default:
        break;
    }
}

void player_contact_2(Actor* p, Actor* o) {
    switch (o->type) {
    case EP2_BIG_ALIEN:
    case EP2_JUMPER:
    case EP2_FLYER:
    case EP2_ENEMY_SHOT:
        kill_player();
        break;
    case EP2_CRAWLER:
    case EP2_PLATFORM:
        push_on_platform(p, o);
        break;
    case EP2_HOPPER:
        stun(p, o);
        break;
    default:
        break;
    }
}

void player_contact_3(Actor* p, Actor* o) {
    switch (o->type) {
    case EP3_BIG_ALIEN:
    case EP3_JUMPER:
    case EP3_HAZARD:
    case EP3_CREATURE_SHOT:
    case EP3_SHOOTER_SHOT:
        kill_player();
        break;
    case EP3_HOPPER:
        // stun has no protection test of its own, so god mode and invincibility are checked before
        // the call.
        if (!player_state.god_mode && player_state.invincible == 0) stun(p, o);
        break;
    case EP3_THROWER:
    case EP3_SHOOTER:
        push_aside(p, o);
        break;
    case EP3_BLOCK:
    case EP3_PLATFORM:
        push_on_platform(p, o);
        break;
    default:
        break;
    }
}

void player_contact(Actor* self, Actor* other) {
    switch (ep()) {
    case EPISODE_2:
        player_contact_2(self, other);
        break;
    case EPISODE_3:
        player_contact_3(self, other);
        break;
    default:
        player_contact_1(self, other);
        break;
    }
}
