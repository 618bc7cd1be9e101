// Placeholder until the player module is written.
#include "game/player.h"
void player_ground() {}
void player_tile_pass() {}
void player_contact(Actor*, Actor*) {}
