// The ordering-information screens: each episode's page of text and its scene, run by one frame.
#include "cutscenes/order_scenes.h"

#include <cstdint>

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/speaker.h"
#include "pc/timing.h"

namespace {

// Episode 1: the trilogy at column 12, the offer at 5, the bullets, address, disk size and
// telephone at 4, and the closing line at 0.
void draw_page_1() {
    start_text_at(12, 4);
    print_highlighted("  The Lumo Trilogy\n"
                      "Three worlds, one small hero\n"
                      "and a great many strange\n"
                      "creatures in the way.\n"
                      "1: The Lost Ship Parts  $10\n"
                      "2: The Humming Hills    $10\n"
                      "3: The Far Island       $10\n");
    // The text before each margin change ends in a newline, so the new margin takes effect at the
    // start of a line and not in the middle of one.
    text_margin_at(5);
    print_highlighted("Order all three, save $5: just $25!\n");
    text_margin_at(4);
    print_highlighted(" * Sixteen new levels in each world\n"
                      " * Hints and maps with every order\n"
                      " * New creatures in every episode\n"
                      " * Free help by mail and telephone\n\n"
                      "      Send your order to:\n"
                      "   Brambleby Games, 12 Orchard Lane\n"
                      "   Little Brambleby, BB1 2LM\n"
                      "   Cheques and money orders welcome\n\n\n"
                      "All episodes on one 360K disk.\n");
    text_margin_at(0);
    print_highlighted("       Telephone orders: (555) 010-0199");
}

// One margin serves this whole page; the spaces inside the string do the indenting, unlike page 1,
// which moves the margin between its parts.
void draw_page_2() {
    start_text_at(6, 3);
    print_highlighted("        The Lumo Trilogy\n"
                      "  Three worlds of jumping, running\n"
                      "  and switching off odd machines.\n\n"
                      "Order all three episodes for $25:\n"
                      " * Sixteen levels in each world\n"
                      " * Hints and maps with every order\n"
                      " * New creatures in every episode\n"
                      " * Free help by mail and telephone\n\n"
                      "Send your order to:\n"
                      "  Brambleby Games, 12 Orchard Lane\n"
                      "  Little Brambleby, BB1 2LM\n"
                      "  Cheques and money orders welcome\n\n"
                      "All three episodes come on one\n"
                      "360K disk, or two 720K disks.\n"
                      "Telephone orders:\n"
                      "  (555) 010-0199, weekdays");
}

void draw_page_3() {
    start_text_at(4, 4);
    print_highlighted("          The Lumo Trilogy\n"
                      "  The journey ends on the far isle,\n"
                      "  but the other two worlds wait too.\n\n"
                      "Order all three episodes for $25:\n"
                      " * Sixteen new levels in each world\n"
                      " * Hints and maps with every order\n"
                      " * New creatures in every episode\n"
                      " * Free help by mail and telephone\n\n"
                      "Send your order to Brambleby Games,\n"
                      "  12 Orchard Lane, Little Brambleby,\n"
                      "  BB1 2LM. Cheques and money orders\n"
                      "  are welcome.\n\n"
                      "All episodes on one 360K disk.\n"
                      "Telephone orders: (555) 010-0199");
}

// The page is the frame hook during these two refreshes alone. Clearing it afterwards keeps the
// refreshes of the animation loop from printing the text again, so anything that covers the page
// needs another call here.
void redraw(int32_t x, int32_t y, void (*page)()) {
    set_view(x, y);
    invalidate_tiles();
    pace_frame();
    playfield.frame_hook = page;
    refresh_screen();
    refresh_screen();
    playfield.frame_hook = nullptr;
    clear_keys();
}

// The frame the three scenes share: the step places the scene's sprite each iteration.
template <typename Scene> void run_order_screen(int self_running, void (*redraw_screen)(), Scene& scene) {
    // The page is drawn before the fade, so it is complete when the picture appears.
    redraw_screen();
    fade_in();
    clear_keys();
    int32_t timer = ORDER_SCREEN_TICKS;
    for (;;) {
        ControlState c;
        read_control(c, 1);
        pace_frame();
        scene.step();
        refresh_screen();
        // Without self_running the timer stays at ORDER_SCREEN_TICKS, so the timeout below cannot
        // end the screen and the player has to.
        if (self_running) timer -= playfield.frame_ticks;
        // A handled menu key may have covered the page, so it is drawn again. The keys are cleared
        // too, or the peek below could take a leftover key as the wish to leave. The scene keeps
        // its state and goes on where it was.
        if (poll_menu_keys()) {
            clear_keys();
            redraw_screen();
        }
        if (c.button1 || c.button2 || bios_key(BIOS_KEY_PEEK) || timer <= 0) return;
    }
}

} // namespace

// Episode 1: one sprite whose frame changes at random, at one of two places.
void OrderScene1::step() {
    if (n % 6 == 0) {
        // b is unsigned, so a step below 0 wraps: 0 - 1 becomes 65535. The single test against 7
        // therefore catches both ends, and a new frame is drawn at random.
        b = uint16_t(b + random_next(3) - 2);
        if (b > 7) b = uint16_t(random_next(49) / 7);
    }
    // i counts up to 501 before t flips between 0 and 1, the two entries of each place table.
    if (++i > 500) {
        t = 1 - t;
        i = 0;
    }
    ++n;
    const EpisodeBinding& e = episode_binding;
    // bind_tables_1 alone sets these tables. Without them the counters still advance, but nothing
    // is read through a null pointer.
    if (!e.order_scene_x || !e.order_scene_y || !e.order_scene_sprite) return;
    place_sprite(playfield.scroll_x + e.order_scene_x[size_t(t)],
                 playfield.scroll_y + e.order_scene_y[size_t(t)],
                 uint16_t(e.order_scene_sprite[size_t(t)] + b));
}

// Episode 2: a sprite running clockwise along the edge of the view.
void OrderScene2::step() {
    // The order of the four blocks matters at the corners. At 512 units a step, x is 77312 after
    // 151 steps, one short of the limit, and 77824 after 152. That step also sets dy, so the
    // downward block below runs at once and replaces s.
    if (dx > 0) {
        x += dx * 256;
        s = 106;
        if (x >= 77313) {
            dx = 0;
            dy = 2;
        }
    }
    if (dx < 0) {
        x += dx * 256;
        // The way back takes the same 152 steps, to x = 0. s is left alone here because the upward
        // block runs in this same step and sets it.
        if (x <= 1) {
            dy = -2;
            dx = 0;
        } else {
            s = 102;
        }
    }
    if (dy > 0) {
        y += dy * 256;
        s = 108;
        // From 4, y reaches 47108 after 92 steps. The leftward block has already been passed, so
        // that run begins with the next step.
        if (y >= 47105) {
            dy = 0;
            dx = -2;
        }
    }
    if (dy < 0) {
        y += dy * 256;
        s = 104;
        // 92 steps up bring y back to exactly 4, so each lap repeats the first without drift.
        if (y < 6) {
            dy = 0;
            dx = 2;
        }
    }
    if (f % 4 == 0) a = uint16_t(1 - a);
    place_sprite(playfield.scroll_x + x, playfield.scroll_y + y, uint16_t(s + a));
    ++f;
}

// Episode 3: a walker comes in from the right to a standing sprite, which changes its frame as
// it arrives, and runs back.
void OrderScene3::place_standing(uint16_t sprite) {
    place_sprite(playfield.scroll_x + 0x800, playfield.scroll_y + 0xB000, sprite);
}
void OrderScene3::place_walker(uint16_t sprite) {
    place_sprite(playfield.scroll_x + x, playfield.scroll_y + 0xB800, sprite);
}
void OrderScene3::step() {
    // The test of v keeps frame 20 to the last ten steps of the approach; c also falls through 10
    // to 1 on the way back, when v is positive.
    place_standing(c >= 1 && c <= 10 && v <= 0 ? 20 : 0);
    // w stops at 0 and stays there during the walk, so a new approach cannot start until the
    // return sets w again.
    if (w > 0 && --w == 0) {
        v = -256;
        c = random_next(175) + 100;
        x = 0x15400;
    }
    if (c > 0) {
        x += v;
        // Dropping the lowest bit of f holds each walking frame for two steps.
        const uint16_t a = uint16_t((f >> 1) & 1);
        if (v > 0) {
            place_walker(uint16_t(95 + a));
            if (--c == 0) {
                w = random_next(50) + 10;
                v = 0;
            }
        } else {
            place_walker(uint16_t(93 + a));
            if (--c == 0) {
                sound_play(34);
                // These two frames are shown inside a single step, so the standing sprite has to
                // be placed again for each, and the caller reads no controls until they are done.
                for (uint16_t k = 0; k < 2; ++k) {
                    pace_frame();
                    place_standing(20);
                    place_walker(uint16_t(97 + k));
                    refresh_screen();
                    refresh_screen();
                }
                v = 1536;
                // The return is six times as fast, so it needs a sixth of the steps: an approach
                // of 150 steps covers 38400 units, and 38400 / 1536 = 25. A remainder is dropped,
                // which ends the run slightly short of the start; the next approach sets x afresh.
                c = (0x15400 - x) / 1536;
            }
        }
    }
    ++f;
}

// These wrappers give redraw the plain signature that both run_order_screen and the
// ep_order_redraw slot take.
void order_redraw_1() { redraw(0x16000, 0x2000, draw_page_1); }
void order_redraw_2() { redraw(0x16000, 0x1C00, draw_page_2); }
void order_redraw_3() { redraw(0x16000, 0x2000, draw_page_3); }

// The scene is local, so each showing starts its animation from the initial values.
void order_screen_1(int self_running) {
    OrderScene1 scene;
    run_order_screen(self_running, order_redraw_1, scene);
}
void order_screen_2(int self_running) {
    OrderScene2 scene;
    run_order_screen(self_running, order_redraw_2, scene);
}
void order_screen_3(int self_running) {
    OrderScene3 scene;
    run_order_screen(self_running, order_redraw_3, scene);
}
