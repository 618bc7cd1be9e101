// Placeholder top-level loop: keeps the screen on show until the window is closed (the event
// pump ends the program on a close request).
#include "game/game_main.h"
#include "pc/timing.h"
void game_main_loop() {
    for (;;) busy_wait_step();
}
