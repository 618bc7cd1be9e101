// The status window of each episode (the status key on the world map and in levels): score,
// the score of the next extra life, lives, ammunition, keys and the episode's own items.
#pragma once

void status_window_1();
void status_window_2();
void status_window_3();
