// One level from start to end, and the view following the player. The view itself
// (scroll_x, scroll_y, scroll_tile_x, scroll_tile_y) is kept with the playfield.
#pragma once
#include <cstdint>

#include "cquarrions_gfx/playfield.h"

struct LevelLoopState {
    // 0 while the level runs; 1 the exit door (or a scripted ending), 2 the second exit, 3 the
    // shaking switch.
    int16_t level_result = 0;
    // Set at level start when compat_demomode is off: episode 3's last level shows its story
    // screen after its first frame.
    int16_t ep3_intro_pending = 0;
    // Episode 3's level-16 story screen, shown once after the first frame; set by the cutscene
    // module (null: none is shown).
    void (*level16_story_screen)() = nullptr;
    // Called at the end of every frame, after the function keys, before the loop decides
    // whether to go on: an observer of the state each frame leaves (the demo replay's
    // per-frame record). Null: nothing.
    void (*frame_done)() = nullptr;
};
extern LevelLoopState level_loop;
void level_loop_reset();

// Plays level n; returns the level result, or 0 when the player died or the game was quit.
int play_level(int n);
void scroll_follow_player();

// Puts the player on the loaded map's start cell (info value 255; the last one found wins, as
// the spawners visit every cell). play_level uses it when the episode has no spawner yet.
void place_player_on_start();

// The palette fades around a level: palettes 0, 1, 3 in, 3, 2, 1, 0 out, 8 refreshes apart.
void level_fade_in();
void level_fade_out();
