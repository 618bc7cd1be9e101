// Episode 3's ending: the hero and the big alien on the island, three windows of talk, the two
// beacons flaring five times, the finale picture with the closing words, and the closing.
#include "cutscenes/endings.h"
#include "cutscenes/scene_steps.h"
#include "game/text_window.h"

using namespace scene;

namespace {

enum : uint16_t {
    SPRITE_HERO = 0,
    SPRITE_ALIEN = 67,
};

const char* const talk[] = {
    "Both beacons are lit! Far across the\n"
    "sea the light can be seen from every\n"
    "shore, and the big alien, who guarded\n"
    "the island for so long, comes closer.",
    "\"You did it, little one. For a hundred\n"
    "years nobody could light them. Now the\n"
    "ships will find this island again.\"",
    "\"Stand back, though: the old beacons\n"
    "do not always burn quietly when they\n"
    "are woken. Watch the towers!\"",
    "Look there!",
};

// The beacons flare: each cell takes the flaring tile, flashes, and settles on the burning one.
struct MapChange {
    int16_t col, row;
    uint16_t flare, burning;
    int16_t wait;
};
const MapChange map_changes[5] = {
    {19, 10, 58, 72, 20}, {3, 8, 60, 61, 10}, {5, 8, 60, 61, 5}, {20, 10, 58, 72, 10}, {8, 8, 60, 61, 15},
};

// Two lines, and the row below them for the blinking cursor.
const char* const closing_words = "Home, at\n"
                                  "last!\n";

} // namespace

void ep_ending_3() {
    // No frame is opened again until the finale, so every refresh draws these two again.
    level(81);
    scroll(0x2000, 0x2000);
    frame();
    invalidate();
    sprite(0xE000, 0x6000, SPRITE_ALIEN);
    sprite(0xF800, 0x6800, SPRITE_HERO);
    refresh();
    fade_in();
    window(4, 18, 43, 23);
    lines(TYPE_TEXT, talk[0]);
    wait(120);
    invalidate();
    refresh();
    for (int i = 1; i <= 2; ++i) {
        window(4, 18, 43, 22);
        lines(TYPE_TEXT, talk[i]);
        wait(120);
        invalidate();
        refresh();
    }
    window(17, 18, 30, 20);
    lines(TYPE_TEXT, talk[3]);
    wait(120);
    for (const MapChange& m : map_changes) {
        set_tile(m.col, m.row, m.flare);
        refresh();
        flash();
        set_tile(m.col, m.row, m.burning);
        refresh();
        wait(m.wait);
    }

    wait(120);
    fade_out();
    align_scroll_x();
    refresh();
    picture("finale.lm3");
    fade_in();
    level(81);
    scroll(0x2000, 0x2000);
    wait(400);
    window(18, 20, 29, 24);
    lines(TYPE_TEXT, closing_words);
    note("print", 0, 0, 0, 0, "    ");
    print_string("    ");
    scene::clear_keys();
    scene::wait_key_blink();
    closing();
}
