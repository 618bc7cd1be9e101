// The ordering-information screens of the three episodes: a page of highlighted text over the
// title level with a small animated scene, self-running in the title cycle or shown from the
// menu until the player leaves.
#pragma once

// The episodes' routines behind ep_order_screen and ep_order_redraw.
void order_screen_1(int self_running);
void order_screen_2(int self_running);
void order_screen_3(int self_running);
void order_redraw_1();
void order_redraw_2();
void order_redraw_3();

// The screen's self-running time in game-clock ticks.
enum { ORDER_SCREEN_TICKS = 2400 };
