// The player's shots and their explosions, and each episode's rules for what touching a
// creature does to the player.
#include "cquarrions_gfx/playfield.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/player.h"
#include "game/player_internal.h"
#include "pc/speaker.h"
#include "startup/settings.h"

ThinkHandler stomp_stunned_think;

namespace {

int ep() { return (episode >= 0 && episode <= 2) ? episode : 0; }

// A shot turning into an explosion: on a wall (or at once) the explosion type marks it for its
// first frame; on an actor the type stays, so that the actor's own handler still sees a shot.
void explode(Actor& a, bool on_wall) {
    sound_play(SND_SHOT_EXPLODES);
    a.timer = 0;
    a.think = think_explosion;
    a.sprite = explosion_sprite(random_byte() > 128 ? 0 : 1);
    if (on_wall)
        a.type = explosion_type();
    else
        a.contact = contact_nothing;
}

// Episode 1, touching a type 2 creature that is not stunned: stomping on it from above stuns
// it; otherwise it shoves the player away.
void touch_hopper(Actor* p, Actor* o) {
    if (stomp_stunned_think && o->think == stomp_stunned_think) return;
    if (p->yv > 0 && p->y + 2047 < o->y) {
        if (stomp_stunned_think) {
            o->think = stomp_stunned_think;
            o->timer = 0;
        }
        p->yv = 0;
        p->think = player_ground;
        sound_play(SND_STOMP);
        return;
    }
    p->yv = 0;
    p->xv = o->xv > 0 ? 240 : -240;
    sound_play(SND_PUSHED);
}

void stun(Actor* p, Actor* o) {
    if (p->think == player_stunned) return;
    p->think = player_stunned;
    p->xv = o->xv;
    p->yv = o->yv;
    p->timer = 400;
}

} // namespace

uint16_t player_shot_type() { return ep() == 2 ? 15 : 10; }
uint16_t player_shot_sprite() {
    static const uint16_t sprites[3] = {108, 122, 102};
    return sprites[ep()];
}
uint16_t explosion_type() {
    static const uint16_t types[3] = {13, 12, 18};
    return types[ep()];
}
uint16_t explosion_sprite(int k) {
    static const uint16_t sprites[3][2] = {{110, 111}, {124, 125}, {105, 106}};
    return sprites[ep()][k ? 1 : 0];
}

void spawn_player_shot(int32_t x, int32_t y) {
    const int16_t slot = spawn_actor();
    Actor& s = actors[slot];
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
    if (facing >= 0) {
        s.xv = 400;
        blocked = tile_right_of(tile_at(col + 1, row)) != 0;
    } else {
        s.xv = -400;
        blocked = tile_left_of(tile_at(col, row)) != 0;
    }
    if (blocked) explode(s, true);
}

void player_shot_flight() {
    if (move_actor() != 0) explode(cur_actor, true);
}

void player_shot_contact(Actor* self, Actor* other) {
    if (other->type == 1 || other->type == dead_type()) return;
    explode(*self, false);
}

void think_explosion() {
    Actor& a = cur_actor;
    a.type = static_cast<uint16_t>(dead_type());
    a.timer = static_cast<int16_t>(a.timer + frame_ticks);
    if (a.timer > 20) a.type = 0;
}

void player_contact_1(Actor* p, Actor* o) {
    switch (o->type) {
    case 2:
        touch_hopper(p, o);
        break;
    case 5:
    case 6:
        p->yv = 0;
        p->xv = o->xv > 0 ? 240 : -240;
        sound_play(SND_PUSHED);
        break;
    case 3:
    case 4:
        kill_player();
        break;
    case 11: // an enemy shot: a frozen player only thaws sooner
        if (p->think == player_frozen)
            p->timer = 0;
        else
            kill_player();
        break;
    case 15: // an ice block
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
    case 2:
    case 4:
    case 6:
    case 11:
        kill_player();
        break;
    case 5:
    case 7:
        push_on_platform(p, o);
        break;
    case 3:
        stun(p, o);
        break;
    default:
        break;
    }
}

void player_contact_3(Actor* p, Actor* o) {
    switch (o->type) {
    case 2:
    case 6:
    case 9:
    case 16:
    case 17:
        kill_player();
        break;
    case 3:
        if (!god_mode && invincible == 0) stun(p, o);
        break;
    case 4:
    case 5:
        push_aside(p, o);
        break;
    case 8:
    case 10:
        push_on_platform(p, o);
        break;
    default:
        break;
    }
}

void player_contact(Actor* self, Actor* other) {
    switch (ep()) {
    case 1:
        player_contact_2(self, other);
        break;
    case 2:
        player_contact_3(self, other);
        break;
    default:
        player_contact_1(self, other);
        break;
    }
}
