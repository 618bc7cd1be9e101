// The game state kept across levels, and its reset for a new game.
#include "game/game_state.h"

#include <cstring>

#include "game/level.h"
#include "startup/episodes.h"
#include "startup/settings.h"

// Holds the one GameState object that the level, map and score code share, and copies it to and
// from the SavedGame record. There are two resets: game_state_reset clears the whole object, while
// reset_game_state sets up lives, ammunition and items for a new game. A restore leaves a mark in
// game_restored, and the next new-game reset takes that mark away.
GameState game_state;

void game_state_reset() { game_state = GameState{}; }

// Assigns field by field instead of clearing the object, so score, life_base, the map position and
// on_world_map keep their values.
void reset_game_state() {
    game_state.game_restored = 0;
    game_state.lives = 4;
    // The hero starts without a gun in episode 1 and with a few shots in the others.
    static const uint16_t start_ammo[EPISODE_COUNT] = {0, 3, 5};
    // The range test guards the table index: episode 2 starts with 3 shots and episode 3 with 5,
    // while an episode number outside the range gives 0.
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

// Builds a separate record, so play that goes on afterwards does not change it. life_base,
// on_world_map and game_restored are not copied.
SavedGame game_state_saved_game() {
    const GameState& s = game_state;
    SavedGame g;
    // The record's ship parts 11 to 14 are ship_parts[0] to ship_parts[3] in that order;
    // game_state_restore has to keep the same pairing.
    g.ship_part_11 = uint16_t(s.ship_parts[0]);
    g.ship_part_12 = uint16_t(s.ship_parts[1]);
    g.ship_part_13 = uint16_t(s.ship_parts[2]);
    g.ship_part_14 = uint16_t(s.ship_parts[3]);
    g.has_pogo = uint16_t(s.has_pogo);
    for (int i = 0; i < 4; ++i)
        g.keys[i] = uint16_t(s.keys[i]);
    for (int i = 0; i < 16; ++i)
        g.levels_done[i] = uint16_t(s.levels_done[i]);
    g.lives = s.lives;
    g.ammo = s.ammo;
    g.score = s.score;
    g.saved_map_x = s.saved_map_x;
    g.saved_map_y = s.saved_map_y;
    g.saved_map_scroll_x = s.saved_map_scroll_x;
    g.saved_map_scroll_y = s.saved_map_scroll_y;
    for (int i = 0; i < 8; ++i)
        g.targets_hit[i] = uint16_t(s.targets_hit[i]);
    g.reserved = s.game_state_reserved;
    return g;
}

void game_state_restore(const SavedGame& g) {
    GameState& s = game_state;
    s.ship_parts[0] = int16_t(g.ship_part_11);
    s.ship_parts[1] = int16_t(g.ship_part_12);
    s.ship_parts[2] = int16_t(g.ship_part_13);
    s.ship_parts[3] = int16_t(g.ship_part_14);
    s.has_pogo = int16_t(g.has_pogo);
    for (int i = 0; i < 4; ++i)
        s.keys[i] = int16_t(g.keys[i]);
    for (int i = 0; i < 16; ++i)
        s.levels_done[i] = int16_t(g.levels_done[i]);
    s.lives = g.lives;
    s.ammo = g.ammo;
    s.score = g.score;
    s.saved_map_x = g.saved_map_x;
    s.saved_map_y = g.saved_map_y;
    s.saved_map_scroll_x = g.saved_map_scroll_x;
    s.saved_map_scroll_y = g.saved_map_scroll_y;
    for (int i = 0; i < 8; ++i)
        s.targets_hit[i] = int16_t(g.targets_hit[i]);
    s.game_state_reserved = g.reserved;
    s.game_restored = 1;
}

void game_state_keep_map_position(int32_t x, int32_t y, int32_t scroll_x, int32_t scroll_y) {
    game_state.saved_map_x = x;
    game_state.saved_map_y = y;
    game_state.saved_map_scroll_x = scroll_x;
    game_state.saved_map_scroll_y = scroll_y;
}

void game_state_give_cheat_items() {
    game_state.ammo = 100;
    for (int16_t& k : game_state.keys)
        k = 1;
    game_state.has_pogo = 1;
}
