// The big alien, the enemy shot and the border flash, shared by the episodes' creature modules.
#include "game/creatures_shared.h"

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/level_map.h"
#include "game/actor_types.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/movement.h"
#include "game/player.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

// Holds behaviour that several episodes share, with the running episode choosing types, sprites
// and rules through one clamped index. A common level scan loads the map, installs the episode's
// hooks and passes each info-plane cell to the episode's own callback. The big alien cycles
// through walking, being in the air and looking around, and turns toward the player after each
// look. Enemy shots fly until a wall or a touch turns them into an explosion, and the border flash
// is an effect that frees itself when its time is up.
enum { SND_SHOT_EXPLODES = 37, SND_ALIEN_DIES = 39 };

// An episode number out of range falls back to the first, so the result can index the tables below
// without a further check.
int ep() {
    return (startup.episode >= EPISODE_1 && startup.episode < EPISODE_COUNT) ? startup.episode : EPISODE_1;
}

// The alien's sprites per episode.
struct AlienSprites {
    // The walk and look sprites are the first of four frames. The look run ends on the two air
    // sprites: with look at 78 it shows 78 to 81, and 80 and 81 are also air_right and air_left.
    uint16_t walk_left, walk_right, air_left, air_right, look, dying, dying_frames;
};
const AlienSprites alien_sprites[EPISODE_COUNT] = {
    {70, 74, 81, 80, 78, 82, 6},
    {74, 78, 85, 84, 82, 86, 2},
    {63, 67, 74, 73, 71, 75, 2},
};

constexpr int16_t alien_walk = 90, alien_fast = 120;

Actor& cur() { return actor_tables.cur_actor; }
int ticks() { return playfield.frame_ticks; }

void walk_toward_player(Actor& a) {
    a.think = big_alien_walk;
    a.xv = toward_player(alien_walk, a.x);
}

// The shot's explosion where it stands; pick_above is the sprite a random byte above 128 gives.
void shot_explodes(Actor& a, int pick_above, bool on_wall) {
    sound_play(SND_SHOT_EXPLODES);
    a.timer = 0;
    a.think = think_explosion;
    const bool above = random_byte() > 128;
    // The two callers get opposite picks from the same byte: 200 gives index 1 when pick_above is
    // 1 and index 0 when it is 0.
    a.sprite = explosion_sprite(above ? pick_above : 1 - pick_above);
    if (on_wall)
        a.type = explosion_type();
    else
        a.contact = contact_nothing;
}

} // namespace

void spawn_level_objects(void (*install_hooks)(),
                         void (*spawn_cell)(uint16_t value, int32_t c, int32_t r, int32_t x, int32_t y)) {
    constexpr uint16_t player_start = 255;
    constexpr int32_t half_tile = 2048;
    // The level must be loaded first, because the scan reads its size and info plane, and the
    // hooks must be in place before any cell spawns something.
    load_level(level_state.level_number);
    install_hooks();
    actor_tables.actors[MAX_ACTORS].type = 0;
    actor_tables.effects[MAX_EFFECTS].kind = 0;
    // Without an info plane nothing is created and the player's position is not set here.
    if (!level_map.info_plane) return;
    for (int32_t r = 0; r < level_map.map_height; ++r) {
        for (int32_t c = 0; c < level_map.map_width; ++c) {
            const int32_t x = c << 12, y = r << 12;
            const uint16_t v = info_at(c, r);
            if (v == player_start) {
                // The start is written when the scan reaches its cell. Creatures in earlier cells
                // have by then chosen their direction from the position slot 0 held before.
                actor_tables.actors[0].x = x;
                actor_tables.actors[0].y = y + half_tile;
            } else {
                spawn_cell(v, c, r, x, y);
            }
        }
    }
}

int16_t toward_player(int16_t speed, int32_t x) {
    // At equal x the result is negative, so the creature heads left.
    return x < actor_tables.actors[0].x ? speed : int16_t(-speed);
}

void spawn_big_alien(int32_t x, int32_t y) {
    Actor& a = actor_tables.actors[spawn_actor()];
    const int e = ep();
    static const uint16_t types[EPISODE_COUNT] = {EP1_BIG_ALIEN, EP2_BIG_ALIEN, EP3_BIG_ALIEN};
    a.type = types[e];
    a.x = x;
    a.y = y;
    a.sprite = alien_sprites[e].look;
    a.xv = toward_player(alien_walk, x);
    // Read this with big_alien_hit: a health of 3 takes four hits and 104 takes 105, because
    // episode 1 kills only at 0, while in the other episodes the first hit kills.
    a.health = e == EPISODE_1 ? (level_state.level_number == 16 ? 104 : 3) : 1;
    a.think = big_alien_walk;
    a.contact = big_alien_hit;
}

void big_alien_walk() {
    Actor& a = cur();
    const AlienSprites& s = alien_sprites[ep()];
    a.sprite = uint16_t((a.xv < 0 ? s.walk_left : s.walk_right) + ((game_clock() >> 4) & 3));
    // In the other episodes the alien jumps only while the lights are on. If this test fails, a
    // second byte is drawn to decide on a change of pace.
    if (random_byte() < 2 * ticks() && (ep() == EPISODE_1 || player_state.lights_on)) {
        a.yv = int16_t(-random_next(300));
        a.think = big_alien_in_air;
    } else if (random_byte() < 2 * ticks()) {
        if (a.xv == alien_walk)
            a.xv = alien_fast;
        else if (a.xv == alien_fast)
            a.xv = alien_walk;
        else if (a.xv == -alien_walk)
            a.xv = -alien_fast;
        else if (a.xv == -alien_fast)
            a.xv = -alien_walk;
    }
    apply_gravity();
    const int flags = move_actor();
    // A wall always sends it back at 90, even if it arrived at 120.
    if (flags & BLOCK_RIGHT) a.xv = -alien_walk;
    if (flags & BLOCK_LEFT) a.xv = alien_walk;
    // Walking off a ledge counts as a jump here, so the alien looks around after landing. In
    // episode 1 it goes on walking as it falls.
    if (ep() != EPISODE_1 && !(flags & BLOCK_DOWN)) a.think = big_alien_in_air;
}

void big_alien_in_air() {
    Actor& a = cur();
    const AlienSprites& s = alien_sprites[ep()];
    a.sprite = a.xv < 0 ? s.air_left : s.air_right;
    apply_gravity();
    const int flags = move_actor();
    if (flags & BLOCK_DOWN) {
        a.think = big_alien_look;
        a.timer = 0;
    }
    if (flags & BLOCK_RIGHT) a.xv = -alien_walk;
    if (flags & BLOCK_LEFT) a.xv = alien_walk;
}

void big_alien_look() {
    Actor& a = cur();
    a.xv = 0;
    a.sprite = uint16_t(alien_sprites[ep()].look + ((game_clock() >> 5) & 3));
    a.timer = int16_t(a.timer + ticks());
    // The heading is set before the move below, so the first step is taken in the same tick.
    if (a.timer >= 80) walk_toward_player(a);
    apply_gravity();
    move_actor();
}

void kill_big_alien(Actor& alien, bool flash) {
    const AlienSprites& s = alien_sprites[ep()];
    sound_play(SND_ALIEN_DIES);
    alien.timer = 0;
    alien.sprite = s.dying;
    alien.aux1 = int16_t(s.dying_frames);
    alien.contact = contact_nothing;
    alien.think = think_dying;
    if (flash) start_border_flash();
}

void big_alien_hit(Actor* self, Actor* other) {
    const int e = ep();
    bool hit;
    if (e == EPISODE_1)
        hit = other->type == EP1_PLAYER_SHOT || other->type == EP1_ENEMY_SHOT;
    else if (e == EPISODE_2)
        hit = other->type == EP2_PLAYER_SHOT || other->type == EP2_ENEMY_SHOT;
    else
        hit = other->type == EP3_PLAYER_SHOT || other->type == EP3_CREATURE_SHOT;
    if (!hit) return;
    // Episode 1 dies on the hit that finds no health left, the others on the one that finds 1.
    const int16_t last = e == EPISODE_1 ? 0 : 1;
    if (self->health <= last)
        kill_big_alien(*self, e == EPISODE_1);
    else
        self->health = int16_t(self->health - 1);
}

void spawn_enemy_shot(int32_t x, int32_t y, int16_t xv) {
    Actor& s = actor_tables.actors[spawn_actor()];
    const bool ep2 = ep() == EPISODE_2;
    s.type = ep2 ? uint16_t(EP2_ENEMY_SHOT) : uint16_t(EP1_ENEMY_SHOT);
    s.x = x;
    s.y = y + (ep2 ? 2304 : 1280);
    s.sprite = ep2 ? 123 : 109;
    s.xv = xv;
    s.think = enemy_shot_flight;
    s.contact = enemy_shot_touch;
    const int32_t col = x >> 12, row = (y >> 12) + 1;
    const bool blocked =
        xv < 0 ? tile_left_of(tile_at(col, row)) != 0 : tile_right_of(tile_at(col + 1, row)) != 0;
    // This comes last because it replaces the flight handler set above; a shot fired into a wall
    // explodes without flying.
    if (blocked) shot_explodes(s, 1, true);
}

void enemy_shot_flight() {
    if (move_actor() != 0) shot_explodes(cur(), 1, true);
}

void enemy_shot_touch(Actor* self, Actor* other) {
    // These types belong to the shooting side or are already dead, and the shot passes through
    // them.
    const uint16_t t = other->type;
    if (ep() == EPISODE_2) {
        if (t == EP2_JUMPER || t == EP2_FLYER || t == EP2_DEAD) return;
    } else if (t == EP1_GUNNER || t == EP1_DEAD) {
        return;
    }
    shot_explodes(*self, 0, false);
}

void start_border_flash() {
    Effect& e = actor_tables.effects[spawn_effect()];
    e.kind = ep() == EPISODE_1 ? EP1_EFFECT_BORDER_FLASH : EP23_EFFECT_BORDER_FLASH;
    e.timer = 0;
    e.think = border_flash;
}

void border_flash(Effect* e) {
    e->timer = int16_t(e->timer + ticks());
    // The flash lasts through tick 300, changing colour every 64 counts of the game clock. After
    // that the colour is put back to 3 before the slot is freed, as nothing else here would
    // restore it.
    if (e->timer <= 300) {
        set_border_colour((game_clock() & 0x40) ? 14 : 3);
    } else {
        set_border_colour(3);
        e->kind = 0;
    }
}
