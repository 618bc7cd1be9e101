// The message window a message tile opens in a level (episodes 1 and 2; episode 3 has none).
#pragma once

// The window for the current level's message, closed by Enter only; game time stands still.
void message_window();
// The lines of the message for level n of the running episode (null-terminated list; empty
// for a level without a message).
const char* const* message_lines(int n);

// Episode 2's closing scene on level 81: the view sweeps to the planet, then the explosion with
// its rings of sparks and debris; Esc during the sweep ends it at once.
void closing_scene();
