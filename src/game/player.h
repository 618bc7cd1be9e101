// The hero: his think handlers, the tile pass, dying, scoring, doors, switches and bridges, his
// shots, and each episode's contact handler deciding what creatures do to him.
#pragma once
#include <cstdint>

#include "game/actors.h"

struct PlayerState {
    // The frame's controls, read by the level loop each frame (read_control of player 1), and
    // the previous frame's buttons, which the level loop copies over at the end of each frame.
    uint16_t direction = 8; // 0 north, clockwise in steps of 45 degrees, 8 none
    uint16_t jump = 0;      // button 1
    uint16_t pogo = 0;      // button 2
    uint16_t prev_jump = 0, prev_pogo = 0;

    // Level state: reset by the level loop at the start of every level.
    int16_t facing = 1;     // the sign of the player's last non-zero xv (1 at level start)
    int16_t lights_on = 1;  // 1 at level start; the light switch toggles it
    int16_t invincible = 0; // episode 3: ticks of protection left
    int16_t god_mode = 0;   // the debug key's invulnerability
    int16_t at_switch = 0;  // set by the tile pass while the player touches a switch tile
    int16_t switch_col = 0, switch_row = 0;

    // Episode 1: the type 2 creature's stunned think, which the player's stomp puts it into.
    // The episode's creature module sets it; while it is unset a stomp leaves the creature as
    // it is.
    ThinkHandler stomp_stunned_think = nullptr;
};
extern PlayerState player_state;
void player_state_reset();

// Think handlers of the player (each runs on cur_actor).
void player_ground(); // standing and walking; installed at level start
void player_crouch();
void player_air();
void player_pogo();
void player_pogo_land();
void player_shoot();
void player_stunned(); // episodes 2 and 3
void player_frozen();  // episode 1
void player_dying();
void player_exit();

// The episodes' contact handlers of the player (self is the player's table entry).
void player_contact_1(Actor* self, Actor* other);
void player_contact_2(Actor* self, Actor* other);
void player_contact_3(Actor* self, Actor* other);
// The running episode's handler of the three.
void player_contact(Actor* self, Actor* other);

// The debug key's switch: god mode on when it was off and off when it was on; the new state.
int16_t toggle_god_mode();
// Starts the death sequence of the player's table entry; nothing in god mode or while
// invincible.
void kill_player();
// The same on cur_actor, without the protection (falling out of the level).
void kill_current();
// Keeps cur_actor inside the level's horizontal limits and below its top; below the bottom the
// player has fallen out of the level and dies.
void keep_player_in_level();
// The tile pass: once per frame, after the draw pass, every tile under the player's box acts.
void player_touch_tiles();
inline void player_tile_pass() { player_touch_tiles(); }
// Adds points; every 20000 points give an extra life.
void add_score(int32_t points);
// Opens the locked door whose top tile is at (col, row), using up its key.
void open_door(int32_t col, int32_t row);
// Works the switch at (switch_col, switch_row): the shaking trap, the lights or a bridge.
void use_switch();
// The player's shot, fired from the player at (x, y) in the facing direction.
void spawn_player_shot(int32_t x, int32_t y);

// Thinks shared with other actors: a shot's flight, and its explosion (enemy shots use it too).
void player_shot_flight();
void player_shot_contact(Actor* self, Actor* other);
void think_explosion();

// Effects the player starts: a door sliding into the floor (kind 1), a bridge growing from its
// start cell or shrinking back (kind 2).
void door_opening(Effect* e);
void bridge_extend(Effect* e);
void bridge_retract(Effect* e);

// Per-episode numbers of the player's shots (episode from settings).
uint16_t player_shot_type();      // 10, 10, 15
uint16_t player_shot_sprite();    // 108, 122, 102
uint16_t explosion_type();        // 13, 12, 18: a shot's explosion in its first frame
uint16_t explosion_sprite(int k); // k 0 or 1: 110/111, 124/125, 105/106
