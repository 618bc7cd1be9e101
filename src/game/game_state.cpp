// The game state kept across levels, and its reset for a new game.
#include "game/game_state.h"

#include <cstring>

#include "game/level.h"
#include "startup/episodes.h"
#include "startup/settings.h"

GameState game_state;

void game_state_reset() { game_state = GameState{}; }

void reset_game_state() {
    game_state.game_restored = 0;
    game_state.lives = 4;
    // The hero starts without a gun in episode 1 and with a few shots in the others.
    static const uint16_t start_ammo[EPISODE_COUNT] = {0, 3, 5};
    game_state.ammo =
        (startup.episode >= EPISODE_1 && startup.episode < EPISODE_COUNT) ? start_ammo[startup.episode] : 0;
    std::memset(game_state.ship_parts, 0, sizeof game_state.ship_parts);
    game_state.has_pogo = 0;
    std::memset(game_state.keys, 0, sizeof game_state.keys);
    std::memset(game_state.levels_done, 0, sizeof game_state.levels_done);
    std::memset(game_state.targets_hit, 0, sizeof game_state.targets_hit);
    // Only episode 1 makes the hero find his pogo stick.
    if (startup.episode == EPISODE_2 || startup.episode == EPISODE_3) game_state.has_pogo = 1;
}

void reset_new_game() {
    load_level(90);
    reset_game_state();
}
