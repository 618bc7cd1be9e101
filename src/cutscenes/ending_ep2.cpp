// Episode 2's ending: the ship leaves over the quiet hills (Escape cuts the flight short), a
// second ship rises to meet it, the finale picture with four windows, and the closing.
#include <cstdint>

#include "cquarrions_gfx/playfield.h"
#include "cutscenes/endings.h"
#include "cutscenes/scene_steps.h"
#include "pc/input.h"
#include "pc/scan_codes.h"

using namespace scene;

namespace {

enum : uint16_t {
    SPRITE_SHIP = 132,
    SPRITE_VISITOR = 72, // the visitors' ship, rising to the left
};

const char* const departure = "The last machine is quiet. The\n"
                              "hills stop humming, and Lumo\n"
                              "can hear the birds again.\n"
                              "Time to fly up and see what\n"
                              "the machines were building\n"
                              "out there.";
const char* const meeting = "Someone was watching! A small\n"
                            "round ship rises out of the\n"
                            "valley, wobbling a little, with\n"
                            "faces at its windows. It waves\n"
                            "and flies off to the west.";
const char* const finale[] = {
    "The machines were a\n"
    "beacon, calling these\n"
    "visitors from afar.",
    "They had lost their\n"
    "way among the stars\n"
    "and built the beacon\n"
    "to be found again.\n"
    "Now that it is quiet\n"
    "they can stay, and be\n"
    "friends with Lumo.",
    "Lumo shows them the\n"
    "hills, the caves and\n"
    "the best places to\n"
    "watch the sunset.",
    "Welcome!",
};
const char* const farewell = "Until next time...";

} // namespace

void ep_ending_2() {
    level(81);
    scroll(0, 0);
    frame();
    invalidate();
    sprite(0x7000, 0x3000, SPRITE_SHIP);
    refresh();
    window(4, 17, 36, 24);
    fade_in();
    lines(PRINT_SLOWLY, departure);
    wait(300);
    invalidate();
    refresh();

    // The flight: the ship keeps its place on the screen while the land moves under it.
    for (uint32_t k = 0; k < 120; ++k) {
        if (input.key_down[SCAN_ESC]) {
            note("flight_cut", int32_t(k));
            return;
        }
        frame();
        scroll(int32_t(k * 0x28800u / 120u), int32_t(k * 0x13800u / 120u));
        sprite(playfield.scroll_x + 0x7000, playfield.scroll_y + 0x3000, SPRITE_SHIP);
        refresh();
    }
    wait(120);
    fade_out();
    frame();
    scroll(0, 0xC000);
    sprite(0xA000, 0x11000, SPRITE_VISITOR);
    refresh();
    fade_in();
    window(4, 17, 36, 24);
    lines(PRINT_SLOWLY, meeting);
    wait(120);
    invalidate();
    // One pixel up and left per frame.
    for (int32_t x = 0xA000, i = 0; i < 119; ++i) {
        x -= 0x100;
        frame();
        sprite(x, x + 0x7000, SPRITE_VISITOR);
        refresh();
    }

    fade_out();
    align_scroll_x();
    refresh();
    picture("FINALE.LM2");
    level(81);
    fade_in();
    static const struct {
        uint16_t left, top, right, bottom;
    } windows[4] = {{4, 18, 29, 22}, {4, 16, 29, 24}, {4, 18, 29, 23}, {4, 18, 16, 20}};
    for (int i = 0; i < 4; ++i) {
        window(windows[i].left, windows[i].top, windows[i].right, windows[i].bottom);
        lines(PRINT_SLOWLY, finale[i]);
        wait(120);
        blank_last_window();
    }
    window(12, 3, 32, 5);
    lines(PRINT_SLOWLY, farewell);
    wait(400);
    closing();
}
