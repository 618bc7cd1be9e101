// The actor and effect tables and the passes that run their handlers each frame. Think
// handlers work on the copy cur_actor, which the think pass copies back; contact handlers get
// the two table entries themselves.
#include "game/actors.h"

#include <cstring>

#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/graphics.h"
#include "game/level.h"
#include "game/movement.h"
#include "pc/console.h"
#include "startup/host.h"
#include "startup/settings.h"

Actor actors[MAX_ACTORS + 1];
int16_t actor_count;
Effect effects[MAX_EFFECTS + 1];
int16_t effect_count;
Actor cur_actor;
ThinkHandler actor_wake_hook;

namespace {

// The window around the view in which a dormant actor wakes, and the wider one outside which
// an awake actor goes to sleep or is removed (in tiles from the view's top-left tile).
constexpr int wake_left = -1, wake_right = 22, wake_top = -1, wake_bottom = 11;
constexpr int range_left = -8, range_right = 28, range_top = -8, range_bottom = 18;

bool in_window(int32_t tx, int32_t ty, int left, int right, int top, int bottom) {
    return tx >= scroll_tile_x + left && tx <= scroll_tile_x + right && ty >= scroll_tile_y + top &&
           ty <= scroll_tile_y + bottom;
}

// Actors that think wherever they are: episode 2's type 7 and episode 3's platform (type 10).
bool range_exempt(uint16_t type) { return (episode == 1 && type == 7) || (episode == 2 && type == 10); }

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

[[noreturn]] void stop_with_message(const char* message) {
    host_log(LOG_ERROR, "%s\n", message);
    console_failure_screen(&message, 1, 1, 23);
}

int16_t spawn_actor() {
    int slot = -1;
    if (actors[1].type == 0) {
        slot = 1;
    } else {
        for (int k = 2; k < actor_count && k < MAX_ACTORS; ++k)
            if (actors[k].type == 0) {
                slot = k;
                break;
            }
        // Nothing free below the mark: the next slot above it, whatever it holds. Slot 0 is the
        // player's even when a closing sequence has set the mark to 0.
        if (slot < 0) slot = actor_count < 1 ? 1 : actor_count;
    }
    if (slot >= MAX_ACTORS) {
        host_log(LOG_WARNING, "The actor table is full; a new actor is dropped\n");
        slot = MAX_ACTORS; // the spare entry, never run
    } else if (slot >= actor_count) {
        actor_count = int16_t(actor_count + 1);
    }
    Actor& a = actors[slot];
    std::memset(&a, 0, sizeof a);
    a.active = 1;
    a.think = bad_think;
    a.contact = bad_contact;
    return int16_t(slot);
}

int16_t spawn_effect() {
    int slot = -1;
    if (effects[0].kind == 0) {
        slot = 0;
    } else {
        for (int k = 1; k < effect_count && k < MAX_EFFECTS; ++k)
            if (effects[k].kind == 0) {
                slot = k;
                break;
            }
        if (slot < 0) slot = effect_count < 0 ? 0 : effect_count;
    }
    if (slot >= MAX_EFFECTS) {
        host_log(LOG_WARNING, "The effect table is full; a new effect is dropped\n");
        slot = MAX_EFFECTS;
    } else if (slot >= effect_count) {
        effect_count = int16_t(effect_count + 1);
    }
    Effect& e = effects[slot];
    std::memset(&e, 0, sizeof e);
    e.think = bad_effect_think;
    return int16_t(slot);
}

void update_box() { compute_box(cur_actor); }
void update_actor_box(Actor& a) { compute_box(a); }

bool actors_touch(const Actor& a, const Actor& b) {
    if (a.left == 0 || b.left == 0) return false; // a box never computed
    return b.left <= a.right && a.bottom >= b.top && a.left <= b.right && a.top <= b.bottom;
}

int check_actor_range() {
    Actor& a = cur_actor;
    const int32_t ty = a.y >> 12; // the row before the clamp below
    if (a.y < 0) a.y = 0;
    if (a.x > actor_max_x || a.x < 0 || a.y > actor_max_y) {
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
    for (int k = 0; k < actor_count && k < MAX_ACTORS; ++k) {
        if (actors[k].type == 0) continue;
        cur_actor = actors[k];
        bool think = true;
        if (!cur_actor.active) {
            think =
                in_window(cur_actor.x >> 12, cur_actor.y >> 12, wake_left, wake_right, wake_top, wake_bottom);
            if (think) {
                cur_actor.active = 1;
                if (actor_wake_hook) actor_wake_hook();
            }
        } else if (k != 0 && !range_exempt(cur_actor.type)) {
            think = check_actor_range() == 0;
        }
        if (think) {
            update_box();
            cur_actor.dx = cur_actor.dy = 0;
            (cur_actor.think ? cur_actor.think : bad_think)();
            cur_actor.x += cur_actor.dx;
            cur_actor.y += cur_actor.dy;
            update_box();
        }
        actors[k] = cur_actor;
    }
}

void contact_pass() {
    int n = actor_count;
    for (int j = 0; j < n && j < MAX_ACTORS; ++j) {
        for (int k = j + 1; k < n && k < MAX_ACTORS; ++k) {
            Actor& a = actors[j];
            // An actor removed (or sent to sleep) by a contact takes no part in the rest.
            if (a.type == 0 || !a.active) break;
            Actor& b = actors[k];
            if (b.type == 0 || !b.active || !actors_touch(a, b)) continue;
            (a.contact ? a.contact : bad_contact)(&a, &b);
            (b.contact ? b.contact : bad_contact)(&b, &a);
            n = actor_count;
        }
    }
}

void draw_pass() {
    for (int k = (actor_count < MAX_ACTORS ? int(actor_count) : int(MAX_ACTORS)) - 1; k >= 0; --k) {
        const Actor& a = actors[k];
        if (a.type != 0 && a.active) place_sprite(a.x, a.y, a.sprite);
    }
}

void effect_pass() {
    for (int k = 0; k < effect_count && k < MAX_EFFECTS; ++k) {
        Effect& e = effects[k];
        if (e.kind != 0) (e.think ? e.think : bad_effect_think)(&e);
    }
}

void think_nothing() {}
void contact_nothing(Actor*, Actor*) {}
void effect_nothing(Effect*) {}

void think_remove() { cur_actor.type = 0; }

void think_dying() {
    Actor& a = cur_actor;
    a.type = uint16_t(dead_type());
    a.timer = int16_t(a.timer + frame_ticks);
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
    cur_actor.timer = int16_t(cur_actor.timer + 1);
    apply_gravity();
    move_actor();
}

void bad_think() { stop_with_message("Bad think pointer!"); }
void bad_contact(Actor*, Actor*) { stop_with_message("Bad contact pointer!"); }
void bad_effect_think(Effect*) { stop_with_message("Bad think pointer!"); }

int dead_type() {
    static const int types[3] = {14, 13, 19};
    return episode >= 0 && episode <= 2 ? types[episode] : types[0];
}

int sleep_limit() {
    static const int limits[3] = {9, 9, 14};
    return episode >= 0 && episode <= 2 ? limits[episode] : limits[0];
}
