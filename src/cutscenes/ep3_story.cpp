// Episode 3's dialogue at the start of its last level: nine panels over the level, each typed a
// character at a time and held, any of them cut short by a space, Escape or a joystick button.
#include "cutscenes/endings.h"
#include "cutscenes/scene_steps.h"
#include "game/creatures_ep3.h"

using namespace scene;

namespace {

enum { SOUND_STORY = 44, SOUND_DOOR = 33 };

struct Panel {
    bool lower; // window_lower (around row 18) rather than window_low (around row 20)
    uint16_t width, height;
    const char* text;
    int wait;
};
const Panel panels[9] = {
    {false, 5, 1, "Halt!", 180},
    {false, 12, 1, "Who is this?", 180},
    {false, 18, 1, "A little stranger?", 240},
    {false, 38, 5,
     "\"I am the keeper of the two beacons.\n"
     "Long ago they lit the way for every\n"
     "ship on the sea. Then the creatures\n"
     "of this island put out their fire\n"
     "and took the towers for themselves.\"",
     240},
    {false, 38, 5,
     "\"Six small lamps feed the first fire.\n"
     "Put them all out and the way to the\n"
     "towers opens. The great lamp feeds\n"
     "the second fire: shoot it last, and\n"
     "stand well clear when you do.\"",
     240},
    {false, 31, 2,
     "\"The creatures will not make it\n"
     "easy for you, little one.\"",
     180},
    {true, 35, 4,
     "Lumo checks the ray gun, looks up\n"
     "at the dark towers, and nods. The\n"
     "keeper steps aside and the path\n"
     "into the old fortress lies open.",
     180},
    {false, 34, 1, "\"Go now. The sea is waiting.\"", 180},
    {true, 38, 3,
     "Far behind, the sea creature calls\n"
     "once, as if to wish him luck. Then\n"
     "all is quiet on the island.",
     240},
};

void open_window(const Panel& p) {
    if (p.lower)
        window_lower(p.width, p.height);
    else
        window_low(p.width, p.height);
}

// The panel's lines typed, then its wait. True when it was cut short.
bool type_and_hold(const Panel& p) {
    if (lines(TYPE_SKIPPABLE, p.text)) return true;
    note("wait_skippable", p.wait);
    return wait_skippable(p.wait);
}

} // namespace

void ep3_level16_story() {
    // The dialogue starts the count of first-kind targets afresh (the creature module adds to
    // it).
    ep3_creatures.targets_destroyed = 0;
    sound(SOUND_STORY);
    sound(SOUND_DOOR);
    sound_wait();
    for (int i = 0; i < 9; ++i) {
        if (i == 0) {
            open_window(panels[i]);
            invalidate();
        } else {
            refresh(); // removes the previous panel's window
            invalidate();
            open_window(panels[i]);
        }
        if (type_and_hold(panels[i])) break;
    }
    refresh();
}
