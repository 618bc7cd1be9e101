// Placeholder until the actor module is written.
#include "game/actors.h"
Actor actors[MAX_ACTORS];
int16_t actor_count;
Effect effects[MAX_EFFECTS];
int16_t effect_count;
Actor cur_actor;
int16_t spawn_actor() { return 1; }
int16_t spawn_effect() { return 0; }
void update_box() {}
void update_actor_box(Actor&) {}
bool actors_touch(const Actor&, const Actor&) { return false; }
int check_actor_range() { return 0; }
void think_pass() {}
void contact_pass() {}
void draw_pass() {}
void effect_pass() {}
void think_nothing() {}
void contact_nothing(Actor*, Actor*) {}
void effect_nothing(Effect*) {}
void think_remove() {}
void think_dying() {}
void think_falling() {}
void bad_think() {}
void bad_contact(Actor*, Actor*) {}
void bad_effect_think(Effect*) {}
int dead_type() { return 14; }
int sleep_limit() { return 9; }
