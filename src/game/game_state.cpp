// The game state kept across levels, and its reset for a new game.
#include "game/game_state.h"

#include <cstring>

#include "game/level.h"
#include "startup/settings.h"

uint16_t lives;
int32_t score;
int32_t life_base;
uint16_t ammo;
int16_t has_pogo;
int16_t keys[4];
int16_t ship_parts[4];
int16_t targets_hit[8];
int16_t levels_done[16];
int32_t saved_map_x, saved_map_y, saved_map_scroll_x, saved_map_scroll_y;
uint16_t game_state_reserved;
int16_t game_restored;
int16_t on_world_map;

void reset_game_state() {
    game_restored = 0;
    lives = 4;
    // The hero starts without a gun in episode 1 and with a few shots in the others.
    static const uint16_t start_ammo[3] = {0, 3, 5};
    ammo = (episode >= 0 && episode <= 2) ? start_ammo[episode] : 0;
    std::memset(ship_parts, 0, sizeof ship_parts);
    has_pogo = 0;
    std::memset(keys, 0, sizeof keys);
    std::memset(levels_done, 0, sizeof levels_done);
    std::memset(targets_hit, 0, sizeof targets_hit);
    // Only episode 1 makes the hero find his pogo stick.
    if (episode == 1 || episode == 2) has_pogo = 1;
}

void reset_new_game() {
    load_level(90);
    reset_game_state();
}
