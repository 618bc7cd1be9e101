// The ordering-information screens of the three episodes: a page of highlighted text over the
// title level with a small animated scene, self-running in the title cycle or shown from the
// menu until the player leaves.
#pragma once
#include <cstdint>

// The episodes' routines behind ep_order_screen and ep_order_redraw.
void order_screen_1(int self_running);
void order_screen_2(int self_running);
void order_screen_3(int self_running);
void order_redraw_1();
void order_redraw_2();
void order_redraw_3();

// The screen's self-running time in game-clock ticks.
enum { ORDER_SCREEN_TICKS = 2400 };

// The scenes, one step per frame (each places its sprites). Episode 1: a sprite of frame b at
// place t, changing at random. Episode 2: a sprite running clockwise along the view's edge (x, y
// in position units from the view's corner, dx, dy pixels per frame, sprite s + a). Episode 3:
// a walker from the right (wait w, steps left c, speed v, position x) and a standing sprite.
struct OrderScene1 {
    uint16_t n = 0, b = 0, i = 0;
    int t = 0;
    void step();
};
struct OrderScene2 {
    int32_t x = 0, y = 4, dx = 2, dy = 0;
    uint16_t s = 106, a = 0, f = 0;
    void step();
};
struct OrderScene3 {
    int w = 100, c = 0;
    int32_t v = 0, x = 0;
    uint32_t f = 0;
    void step();
    void place_standing(uint16_t sprite);
    void place_walker(uint16_t sprite);
};
