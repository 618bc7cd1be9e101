// The actor and effect tables and the passes that run their handlers each frame. Think
// handlers work on the copy cur_actor, which the think pass copies back; contact handlers get
// the two table entries themselves.
#include "game/actors.h"

#include <cstring>

#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/graphics.h"
#include "game/actor_types.h"
#include "game/fatal_error.h"
#include "game/level.h"
#include "game/movement.h"
#include "pc/console.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/settings.h"

ActorTables actor_tables;

namespace {

// The window around the view in which a dormant actor wakes, and the wider one outside which
// an awake actor goes to sleep or is removed (in tiles from the view's top-left tile).
constexpr int wake_left = -1, wake_right = 22, wake_top = -1, wake_bottom = 11;
constexpr int range_left = -8, range_right = 28, range_top = -8, range_bottom = 18;

bool in_window(int32_t tx, int32_t ty, int left, int right, int top, int bottom) {
    return tx >= playfield.scroll_tile_x + left && tx <= playfield.scroll_tile_x + right &&
           ty >= playfield.scroll_tile_y + top && ty <= playfield.scroll_tile_y + bottom;
}

// Actors that think wherever they are: the platforms of episodes 2 and 3.
bool range_exempt(uint16_t type) {
    return (startup.episode == EPISODE_2 && type == EP2_PLATFORM) ||
           (startup.episode == EPISODE_3 && type == EP3_PLATFORM);
}

void compute_box(Actor& a) {
    const std::vector<SpriteEntry>& table = gfx.sprite_table;
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!table.empty()) {
        // The four pre-shifted copies of a sprite differ in their box; the shift is the pixel
        // column's position within an 8-pixel byte pair. Sprites past the table use sprite 0's
        // copies, as the drawing does.
        const size_t shift = (static_cast<uint32_t>(a.x) >> 9) & 3;
        size_t index = size_t(a.sprite) * 4 + shift;
        if (index >= table.size()) index = shift < table.size() ? shift : 0;
        const SpriteEntry& e = table[index];
        left = e.box_left;
        top = e.box_top;
        right = e.box_right;
        bottom = e.box_bottom;
    }
    a.left = a.x + int32_t(left);
    a.top = a.y + int32_t(top);
    a.right = a.x + int32_t(right);
    a.bottom = a.y + int32_t(bottom);
}

} // namespace

void actor_tables_reset() { actor_tables = ActorTables{}; }

[[noreturn]] void stop_with_message(const char* message) { fatal_error(message); }

int16_t spawn_actor() {
    if (actor_tables.actor_count == 0) {
        // The table is stopped (episode 3's closing sequence sets the count to 0 so that nothing
        // thinks, touches or is drawn). A spawn then reuses slot 1 and leaves the count at 0: the
        // player in slot 0 is neither overwritten nor brought back to thinking, and the new
        // actor is never run.
        Actor& a = actor_tables.actors[1];
        std::memset(&a, 0, sizeof a);
        a.active = 1;
        a.think = bad_think;
        a.contact = bad_contact;
        return 1;
    }
    int slot = -1;
    if (actor_tables.actors[1].type == 0) {
        slot = 1;
    } else {
        for (int k = 2; k < actor_tables.actor_count && k < MAX_ACTORS; ++k)
            if (actor_tables.actors[k].type == 0) {
                slot = k;
                break;
            }
        // Nothing free below the mark: the next slot above it, whatever it holds.
        if (slot < 0) slot = actor_tables.actor_count < 1 ? 1 : actor_tables.actor_count;
    }
    if (slot >= MAX_ACTORS) {
        // One warning while the spare entry is taken: a level spawning many too many says so once.
        if (actor_tables.actors[MAX_ACTORS].type == 0)
            host_log(LOG_WARNING, "The actor table is full; a new actor is dropped\n");
        slot = MAX_ACTORS; // the spare entry, never run
    } else if (slot >= actor_tables.actor_count) {
        actor_tables.actor_count = int16_t(actor_tables.actor_count + 1);
    }
    Actor& a = actor_tables.actors[slot];
    std::memset(&a, 0, sizeof a);
    a.active = 1;
    a.think = bad_think;
    a.contact = bad_contact;
    return int16_t(slot);
}

int16_t spawn_effect() {
    int slot = -1;
    if (actor_tables.effects[0].kind == 0) {
        slot = 0;
    } else {
        for (int k = 1; k < actor_tables.effect_count && k < MAX_EFFECTS; ++k)
            if (actor_tables.effects[k].kind == 0) {
                slot = k;
                break;
            }
        if (slot < 0) slot = actor_tables.effect_count < 0 ? 0 : actor_tables.effect_count;
    }
    if (slot >= MAX_EFFECTS) {
        // One warning while the spare entry is taken, as for the actors.
        if (actor_tables.effects[MAX_EFFECTS].kind == 0)
            host_log(LOG_WARNING, "The effect table is full; a new effect is dropped\n");
        slot = MAX_EFFECTS;
    } else if (slot >= actor_tables.effect_count) {
        actor_tables.effect_count = int16_t(actor_tables.effect_count + 1);
    }
    Effect& e = actor_tables.effects[slot];
    std::memset(&e, 0, sizeof e);
    e.think = bad_effect_think;
    return int16_t(slot);
}

void update_box() { compute_box(actor_tables.cur_actor); }
void update_actor_box(Actor& a) { compute_box(a); }

bool actors_touch(const Actor& a, const Actor& b) {
    if (a.left == 0 || b.left == 0) return false; // a box never computed
    return b.left <= a.right && a.bottom >= b.top && a.left <= b.right && a.top <= b.bottom;
}

int check_actor_range() {
    Actor& a = actor_tables.cur_actor;
    const int32_t ty = a.y >> 12; // the row before the clamp below
    if (a.y < 0) a.y = 0;
    if (a.x > level_state.actor_max_x || a.x < 0 || a.y > level_state.actor_max_y) {
        a.type = 0;
        return 1;
    }
    if (in_window(a.x >> 12, ty, range_left, range_right, range_top, range_bottom)) return 0;
    if (a.type < sleep_limit())
        a.active = 0;
    else
        a.type = 0;
    return 1;
}

void think_pass() {
    for (int k = 0; k < actor_tables.actor_count && k < MAX_ACTORS; ++k) {
        if (actor_tables.actors[k].type == 0) continue;
        actor_tables.cur_actor = actor_tables.actors[k];
        bool think = true;
        if (!actor_tables.cur_actor.active) {
            think = in_window(actor_tables.cur_actor.x >> 12, actor_tables.cur_actor.y >> 12, wake_left,
                              wake_right, wake_top, wake_bottom);
            if (think) {
                actor_tables.cur_actor.active = 1;
                if (actor_tables.actor_wake_hook) actor_tables.actor_wake_hook();
            }
        } else if (k != 0 && !range_exempt(actor_tables.cur_actor.type)) {
            think = check_actor_range() == 0;
        }
        if (think) {
            update_box();
            actor_tables.cur_actor.dx = actor_tables.cur_actor.dy = 0;
            (actor_tables.cur_actor.think ? actor_tables.cur_actor.think : bad_think)();
            actor_tables.cur_actor.x += actor_tables.cur_actor.dx;
            actor_tables.cur_actor.y += actor_tables.cur_actor.dy;
            update_box();
        }
        actor_tables.actors[k] = actor_tables.cur_actor;
    }
}

void contact_pass() {
    int n = actor_tables.actor_count;
    for (int j = 0; j < n && j < MAX_ACTORS; ++j) {
        for (int k = j + 1; k < n && k < MAX_ACTORS; ++k) {
            Actor& a = actor_tables.actors[j];
            // An actor removed (or sent to sleep) by a contact takes no part in the rest.
            if (a.type == 0 || !a.active) break;
            Actor& b = actor_tables.actors[k];
            if (b.type == 0 || !b.active || !actors_touch(a, b)) continue;
            (a.contact ? a.contact : bad_contact)(&a, &b);
            (b.contact ? b.contact : bad_contact)(&b, &a);
            n = actor_tables.actor_count;
        }
    }
}

void draw_pass() {
    for (int k =
             (actor_tables.actor_count < MAX_ACTORS ? int(actor_tables.actor_count) : int(MAX_ACTORS)) - 1;
         k >= 0; --k) {
        const Actor& a = actor_tables.actors[k];
        if (a.type != 0 && a.active) place_sprite(a.x, a.y, a.sprite);
    }
}

void effect_pass() {
    for (int k = 0; k < actor_tables.effect_count && k < MAX_EFFECTS; ++k) {
        Effect& e = actor_tables.effects[k];
        if (e.kind != 0) (e.think ? e.think : bad_effect_think)(&e);
    }
}

void think_nothing() {}
void contact_nothing(Actor*, Actor*) {}
void effect_nothing(Effect*) {}

void think_remove() { actor_tables.cur_actor.type = 0; }

void think_dying() {
    Actor& a = actor_tables.cur_actor;
    a.type = uint16_t(dead_type());
    a.timer = int16_t(a.timer + playfield.frame_ticks);
    if (a.timer > 40) {
        a.timer = int16_t(a.timer - 40);
        a.sprite = uint16_t(a.sprite + 1);
        a.aux1 = int16_t(a.aux1 - 1);
        if (a.aux1 == 1) a.think = think_falling;
    }
    a.xv = 0;
    apply_gravity();
    move_actor();
}

void think_falling() {
    actor_tables.cur_actor.timer = int16_t(actor_tables.cur_actor.timer + 1);
    apply_gravity();
    move_actor();
}

void bad_think() { stop_with_message("Bad think pointer!"); }
void bad_contact(Actor*, Actor*) { stop_with_message("Bad contact pointer!"); }
void bad_effect_think(Effect*) { stop_with_message("Bad think pointer!"); }

int dead_type() {
    static const int types[EPISODE_COUNT] = {EP1_DEAD, EP2_DEAD, EP3_DEAD};
    return startup.episode >= EPISODE_1 && startup.episode < EPISODE_COUNT ? types[startup.episode]
                                                                           : types[EPISODE_1];
}

int sleep_limit() {
    static const int limits[EPISODE_COUNT] = {9, 9, 14};
    return startup.episode >= EPISODE_1 && startup.episode < EPISODE_COUNT ? limits[startup.episode]
                                                                           : limits[EPISODE_1];
}
