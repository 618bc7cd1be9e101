// The actor and effect tables, the working copy cur_actor, and the passes that run them.
#pragma once
#include <cstdint>

struct Actor;
struct Effect;
using ThinkHandler = void (*)();
using ContactHandler = void (*)(Actor* self, Actor* other);
using EffectHandler = void (*)(Effect* e);

struct Actor {
    uint16_t type; // 0 = free slot, 1 = the player
    uint16_t active;
    int32_t x, y;
    int32_t left, top, right, bottom;
    int16_t dx, dy;
    int16_t xv, yv;
    int16_t health;
    int16_t frame_base;
    uint16_t sprite;
    int16_t timer;
    int16_t aux1, aux2, aux3;
    ThinkHandler think;
    ContactHandler contact;
};

struct Effect {
    int32_t x, y;
    int16_t kind; // 0 = free slot
    int16_t timer;
    int16_t param1, param2, param3;
    EffectHandler think;
};

enum { MAX_ACTORS = 80, MAX_EFFECTS = 16 };

// Plain data of the game's design: the creature modules, the player, the world map and the
// level loop write the entries and cur_actor directly, as the DOS game did.
struct ActorTables {
    // Each table has one spare entry past its last slot: a spawn into a full table lands there
    // and is never run, drawn or touched (the passes stop at the table's size).
    Actor actors[MAX_ACTORS + 1] = {};
    int16_t actor_count = 0; // high-water mark of the slots handed out since the level started
    Effect effects[MAX_EFFECTS + 1] = {};
    int16_t effect_count = 0;
    Actor cur_actor = {}; // the working copy think handlers act on

    // The episode's wake-up change, applied to cur_actor when a dormant actor wakes (a stunned
    // creature of episode 1 looks around again, a charging one of episode 3 walks again). Set
    // by the episode's creature module; null changes nothing.
    ThinkHandler actor_wake_hook = nullptr;
};
extern ActorTables actor_tables;
// Empty tables and no wake-up change, as at program start.
void actor_tables_reset();

int16_t spawn_actor();
int16_t spawn_effect();
void update_box();
void update_actor_box(Actor& a);
bool actors_touch(const Actor& a, const Actor& b);
int check_actor_range();

void think_pass();
void contact_pass();
void draw_pass();
void effect_pass();

// Common handlers.
void think_nothing();
void contact_nothing(Actor* self, Actor* other);
void effect_nothing(Effect* e);
void think_remove();
void think_dying();
void think_falling();
void bad_think();
void bad_contact(Actor* self, Actor* other);
void bad_effect_think(Effect* e);

int dead_type();   // the episode's dead actor type (14, 13, 19)
int sleep_limit(); // 9, 9, 14

// The fatal-error path of the game's own failures (bad handlers, a full demo buffer): text
// mode, the message on the console, a key, then the orderly end with status 0.
[[noreturn]] void stop_with_message(const char* message);
