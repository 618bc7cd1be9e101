// The end of the game: a fatal error's message, or (an empty message) the normal quit with the
// episode's exit screen, then a key and the orderly end.
#pragma once

// Switches to the text screen; a message is printed there and the control-panel file is left as
// it was, while the empty message saves the control panel and shows the exit screen. Then the
// cursor goes to column 1, row 23, and after a key the settings are saved and the program ends
// with status 0.
[[noreturn]] void fatal_error(const char* message);
