// The hero: his think handlers, the tile pass, dying, scoring, doors and switches.
#pragma once
#include <cstdint>

struct Actor;

void player_ground();          // the standing/walking think installed at level start
void player_tile_pass();       // the player's tile checks of each frame
void player_contact(Actor* self, Actor* other); // the shared part of the episodes' handlers
