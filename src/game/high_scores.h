// The episode's high-score table: read from and written to "SCORES.<ext>" in the working
// directory, and the three episodes' high-score drawers (frame hooks of the high-score screen).
#pragma once
#include "episode_data/scores_format.h"

struct HighScoreState {
    HighScoreTable high_scores = {}; // best first
    // The high-score file is there but could not be read: it is not written over.
    bool file_unreadable = false;
};
extern HighScoreState high_score_state;
void high_score_state_reset();

// Writes the table; a file that cannot be created leaves the table in memory only (a warning in
// the log).
void save_high_scores();

// The end of a game (won, lost or quit), called by the world map: the game-over picture, the
// congratulations window and name entry when the score makes the table, then the high-score
// screen until a button, a key or 2400 game-clock ticks. Leaves the title level loaded and the
// screen faded out.
void end_of_game();

// The drawers: the bitmaps, then each entry on row 8 + 2i in the highlighted half of the font;
// episode 1 writes the ship parts into the title level's tile map, episode 2 prints the targets.
void high_score_drawer_1();
void high_score_drawer_2();
void high_score_drawer_3();
