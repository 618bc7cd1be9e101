// The input-mapper screens. The grid is static data: six pages of cells linked to their
// neighbours, with its own event loop; the event screen and the waiting screen are launcher
// menus whose items are filled in for the event and binding shown.
#include "cquarrions_gui/mapper_screens.h"

#include <cstdio>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gui/launcher_screens.h"
#include "cquarrions_gui/launcher_text.h"
#include "pc/input.h"
#include "pc/key_symbols.h"
#include "pc/screenshot.h"
#include "pc/timing.h"
#include "startup/host.h"

// Shows the emulated inputs as a grid of cells and edits the host inputs bound to them. run_grid
// feeds events through grid_actions, and choosing a cell stores its kind and value in
// mapper_screens, ends the grid loop and opens the event screen, an ordinary launcher menu. That
// menu adds, deletes, steps through and modifies bindings, saving after a change, and its back
// action starts the grid loop again on the page left behind. current_binding and binding_host
// together say which binding is shown. Title and description are buffers in mapper_screens that
// the menu records point to, so they are rewritten in place.
MapperScreens mapper_screens;

const char* const mapper_not_written_notice = "The mapper file could not be written.";

namespace {

// The cells of the six pages. Keys carry their position in the key list as value; pages 1 to 3
// are given row by row from the top, each row from left to right.
extern GridCell cell_key_esc, cell_key_f1, cell_key_f2, cell_key_f3, cell_key_f4, cell_key_f5, cell_key_grave,
    cell_key_1, cell_key_2, cell_key_3, cell_key_4, cell_key_5, cell_key_6, cell_key_7, cell_key_tab,
    cell_key_q, cell_key_w, cell_key_e, cell_key_r, cell_key_t, cell_key_y, cell_key_capslock, cell_key_a,
    cell_key_s, cell_key_d, cell_key_f, cell_key_g, cell_key_h, cell_key_lshift, cell_key_lessthan,
    cell_key_z, cell_key_x, cell_key_c, cell_key_v, cell_key_b, cell_key_lctrl, cell_key_lalt, cell_key_space;
// The cells are declared ahead of their definitions because neighbours point to each other in both
// directions, so no order of definition would do without it.
extern GridCell cell_key_f6, cell_key_f7, cell_key_f8, cell_key_f9, cell_key_f10, cell_key_f11, cell_key_f12,
    cell_key_8, cell_key_9, cell_key_0, cell_key_minus, cell_key_equals, cell_key_bspace, cell_key_u,
    cell_key_i, cell_key_o, cell_key_p, cell_key_lbracket, cell_key_rbracket, cell_key_enter, cell_key_j,
    cell_key_k, cell_key_l, cell_key_semicolon, cell_key_quote, cell_key_backslash, cell_key_n, cell_key_m,
    cell_key_comma, cell_key_period, cell_key_slash, cell_key_rshift, cell_key_ralt, cell_key_rctrl;
extern GridCell cell_key_printscreen, cell_key_scrolllock, cell_key_pause, cell_key_insert, cell_key_home,
    cell_key_pageup, cell_key_numlock, cell_key_kp_divide, cell_key_kp_multiply, cell_key_kp_minus,
    cell_key_delete, cell_key_end, cell_key_pagedown, cell_key_kp_7, cell_key_kp_8, cell_key_kp_9,
    cell_key_kp_plus, cell_key_kp_4, cell_key_kp_5, cell_key_kp_6, cell_key_up, cell_key_kp_1, cell_key_kp_2,
    cell_key_kp_3, cell_key_kp_enter, cell_key_left, cell_key_down, cell_key_right, cell_key_kp_0,
    cell_key_kp_period;
extern GridCell cell_deco_joystick0, cell_deco_joystick0_base, cell_deco_joystick0_knob, cell_jbutton_0_0,
    cell_jbutton_0_1, cell_jaxis_0_0_minus, cell_jaxis_0_0_plus, cell_jaxis_0_1_minus, cell_jaxis_0_1_plus,
    cell_deco_joystick1, cell_deco_joystick1_base, cell_deco_joystick1_knob, cell_jbutton_1_0,
    cell_jbutton_1_1, cell_jaxis_1_0_minus, cell_jaxis_1_0_plus, cell_jaxis_1_1_minus, cell_jaxis_1_1_plus;
extern GridCell cell_deco_mouse, cell_mbutton_left, cell_mbutton_middle, cell_mbutton_right,
    cell_maxis_horiz_minus, cell_maxis_horiz_plus, cell_maxis_vert_minus, cell_maxis_vert_plus;
extern GridCell cell_deco_handlers, cell_hand_shutdown, cell_hand_capcursor, cell_hand_fullscr,
    cell_deco_modifiers, cell_mod_1, cell_mod_2, cell_mod_3;

// clang-format off
// x, y, width, height, top, middle and bottom text, kind, value, left, right, up and down neighbour

// Page 1
GridCell cell_key_esc = {48, 1, 32, 32, nullptr, "Esc", nullptr, BIND_KEY, 0, nullptr, &cell_key_f1, nullptr, &cell_key_grave};
// Standard cells are 32 pixels square on a 34 pixel step, leaving a 2 pixel gap: F1 at x 116 is
// followed by F2 at 150. Rows likewise start at y 1, 35, 69, 103, 137 and 171.
GridCell cell_key_f1 = {116, 1, 32, 32, nullptr, "F1", nullptr, BIND_KEY, 1, &cell_key_esc, &cell_key_f2, nullptr, &cell_key_2};
GridCell cell_key_f2 = {150, 1, 32, 32, nullptr, "F2", nullptr, BIND_KEY, 2, &cell_key_f1, &cell_key_f3, nullptr, &cell_key_3};
GridCell cell_key_f3 = {184, 1, 32, 32, nullptr, "F3", nullptr, BIND_KEY, 3, &cell_key_f2, &cell_key_f4, nullptr, &cell_key_4};
GridCell cell_key_f4 = {218, 1, 32, 32, nullptr, "F4", nullptr, BIND_KEY, 4, &cell_key_f3, &cell_key_f5, nullptr, &cell_key_5};
// A null neighbour leaves the selection where it is, so Right on this cell does not wrap around or
// turn the page.
GridCell cell_key_f5 = {269, 1, 32, 32, nullptr, "F5", nullptr, BIND_KEY, 5, &cell_key_f4, nullptr, nullptr, &cell_key_6};
GridCell cell_key_grave = {48, 35, 32, 32, "~", nullptr, "`", BIND_KEY, 13, nullptr, &cell_key_1, &cell_key_esc, &cell_key_tab};
// Links need not be symmetrical. Up from here goes to Esc, as there is no cell straight above,
// while Down from Esc goes to the grave key.
GridCell cell_key_1 = {82, 35, 32, 32, "!", nullptr, "1", BIND_KEY, 14, &cell_key_grave, &cell_key_2, &cell_key_esc, &cell_key_tab};
GridCell cell_key_2 = {116, 35, 32, 32, "@", nullptr, "2", BIND_KEY, 15, &cell_key_1, &cell_key_3, &cell_key_f1, &cell_key_q};
GridCell cell_key_3 = {150, 35, 32, 32, "#", nullptr, "3", BIND_KEY, 16, &cell_key_2, &cell_key_4, &cell_key_f2, &cell_key_w};
GridCell cell_key_4 = {184, 35, 32, 32, "$", nullptr, "4", BIND_KEY, 17, &cell_key_3, &cell_key_5, &cell_key_f3, &cell_key_e};
GridCell cell_key_5 = {218, 35, 32, 32, "%", nullptr, "5", BIND_KEY, 18, &cell_key_4, &cell_key_6, &cell_key_f4, &cell_key_r};
GridCell cell_key_6 = {252, 35, 32, 32, "^", nullptr, "6", BIND_KEY, 19, &cell_key_5, &cell_key_7, &cell_key_f5, &cell_key_t};
GridCell cell_key_7 = {286, 35, 32, 32, "&", nullptr, "7", BIND_KEY, 20, &cell_key_6, nullptr, &cell_key_f5, &cell_key_y};
GridCell cell_key_tab = {48, 69, 48, 32, nullptr, "Tab", nullptr, BIND_KEY, 27, nullptr, &cell_key_q, &cell_key_grave, &cell_key_capslock};
GridCell cell_key_q = {99, 69, 32, 32, "Q", nullptr, nullptr, BIND_KEY, 28, &cell_key_tab, &cell_key_w, &cell_key_2, &cell_key_a};
GridCell cell_key_w = {133, 69, 32, 32, "W", nullptr, nullptr, BIND_KEY, 29, &cell_key_q, &cell_key_e, &cell_key_3, &cell_key_s};
GridCell cell_key_e = {167, 69, 32, 32, "E", nullptr, nullptr, BIND_KEY, 30, &cell_key_w, &cell_key_r, &cell_key_4, &cell_key_d};
GridCell cell_key_r = {201, 69, 32, 32, "R", nullptr, nullptr, BIND_KEY, 31, &cell_key_e, &cell_key_t, &cell_key_5, &cell_key_f};
GridCell cell_key_t = {235, 69, 32, 32, "T", nullptr, nullptr, BIND_KEY, 32, &cell_key_r, &cell_key_y, &cell_key_6, &cell_key_g};
GridCell cell_key_y = {269, 69, 32, 32, "Y", nullptr, nullptr, BIND_KEY, 33, &cell_key_t, nullptr, &cell_key_7, &cell_key_h};
// A key with a text of two words uses the top and bottom lines and leaves the middle one null, so
// the words do not overlap.
GridCell cell_key_capslock = {48, 103, 64, 32, "Caps", nullptr, "Lock", BIND_KEY, 41, nullptr, &cell_key_a, &cell_key_tab, &cell_key_lshift};
GridCell cell_key_a = {116, 103, 32, 32, "A", nullptr, nullptr, BIND_KEY, 42, &cell_key_capslock, &cell_key_s, &cell_key_q, &cell_key_lessthan};
GridCell cell_key_s = {150, 103, 32, 32, "S", nullptr, nullptr, BIND_KEY, 43, &cell_key_a, &cell_key_d, &cell_key_w, &cell_key_z};
GridCell cell_key_d = {184, 103, 32, 32, "D", nullptr, nullptr, BIND_KEY, 44, &cell_key_s, &cell_key_f, &cell_key_e, &cell_key_x};
GridCell cell_key_f = {218, 103, 32, 32, "F", nullptr, nullptr, BIND_KEY, 45, &cell_key_d, &cell_key_g, &cell_key_r, &cell_key_c};
GridCell cell_key_g = {252, 103, 32, 32, "G", nullptr, nullptr, BIND_KEY, 46, &cell_key_f, &cell_key_h, &cell_key_t, &cell_key_v};
GridCell cell_key_h = {286, 103, 32, 32, "H", nullptr, nullptr, BIND_KEY, 47, &cell_key_g, nullptr, &cell_key_y, &cell_key_b};
GridCell cell_key_lshift = {48, 137, 48, 32, nullptr, "Shift", nullptr, BIND_KEY, 54, nullptr, &cell_key_lessthan, &cell_key_capslock, &cell_key_lctrl};
GridCell cell_key_lessthan = {99, 137, 32, 32, ">", nullptr, "<", BIND_KEY, 55, &cell_key_lshift, &cell_key_z, &cell_key_a, &cell_key_lctrl};
GridCell cell_key_z = {133, 137, 32, 32, "Z", nullptr, nullptr, BIND_KEY, 56, &cell_key_lessthan, &cell_key_x, &cell_key_s, &cell_key_lalt};
GridCell cell_key_x = {167, 137, 32, 32, "X", nullptr, nullptr, BIND_KEY, 57, &cell_key_z, &cell_key_c, &cell_key_d, &cell_key_lalt};
GridCell cell_key_c = {201, 137, 32, 32, "C", nullptr, nullptr, BIND_KEY, 58, &cell_key_x, &cell_key_v, &cell_key_f, &cell_key_space};
GridCell cell_key_v = {235, 137, 32, 32, "V", nullptr, nullptr, BIND_KEY, 59, &cell_key_c, &cell_key_b, &cell_key_g, &cell_key_space};
GridCell cell_key_b = {269, 137, 32, 32, "B", nullptr, nullptr, BIND_KEY, 60, &cell_key_v, nullptr, &cell_key_h, &cell_key_space};
GridCell cell_key_lctrl = {48, 171, 48, 32, nullptr, "Ctrl", nullptr, BIND_KEY, 67, nullptr, &cell_key_lalt, &cell_key_lshift, nullptr};
GridCell cell_key_lalt = {133, 171, 48, 32, nullptr, "Alt", nullptr, BIND_KEY, 68, &cell_key_lctrl, &cell_key_space, &cell_key_z, nullptr};
// The wide bar is reached by Down from C, V and B, but Up returns to C whichever of them it was
// entered from.
GridCell cell_key_space = {184, 171, 134, 32, nullptr, nullptr, nullptr, BIND_KEY, 69, &cell_key_lalt, nullptr, &cell_key_c, nullptr};
// The order of this list decides more than drawing: with nothing selected, the first arrow key
// picks the first bindable cell, here Esc. The loops over it stop at the null entry.
GridCell* const page1_cells[] = {&cell_key_esc, &cell_key_f1, &cell_key_f2, &cell_key_f3, &cell_key_f4, &cell_key_f5, &cell_key_grave, &cell_key_1, &cell_key_2, &cell_key_3, &cell_key_4, &cell_key_5, &cell_key_6, &cell_key_7, &cell_key_tab, &cell_key_q, &cell_key_w, &cell_key_e, &cell_key_r, &cell_key_t, &cell_key_y, &cell_key_capslock, &cell_key_a, &cell_key_s, &cell_key_d, &cell_key_f, &cell_key_g, &cell_key_h, &cell_key_lshift, &cell_key_lessthan, &cell_key_z, &cell_key_x, &cell_key_c, &cell_key_v, &cell_key_b, &cell_key_lctrl, &cell_key_lalt, &cell_key_space, nullptr};

// Page 2
GridCell cell_key_f6 = {48, 1, 32, 32, nullptr, "F6", nullptr, BIND_KEY, 6, nullptr, &cell_key_f7, nullptr, &cell_key_8};
GridCell cell_key_f7 = {82, 1, 32, 32, nullptr, "F7", nullptr, BIND_KEY, 7, &cell_key_f6, &cell_key_f8, nullptr, &cell_key_9};
GridCell cell_key_f8 = {116, 1, 32, 32, nullptr, "F8", nullptr, BIND_KEY, 8, &cell_key_f7, &cell_key_f9, nullptr, &cell_key_0};
GridCell cell_key_f9 = {167, 1, 32, 32, nullptr, "F9", nullptr, BIND_KEY, 9, &cell_key_f8, &cell_key_f10, nullptr, &cell_key_minus};
GridCell cell_key_f10 = {201, 1, 32, 32, nullptr, "F10", nullptr, BIND_KEY, 10, &cell_key_f9, &cell_key_f11, nullptr, &cell_key_equals};
GridCell cell_key_f11 = {235, 1, 32, 32, nullptr, "F11", nullptr, BIND_KEY, 11, &cell_key_f10, &cell_key_f12, nullptr, &cell_key_bspace};
GridCell cell_key_f12 = {269, 1, 32, 32, nullptr, "F12", nullptr, BIND_KEY, 12, &cell_key_f11, nullptr, nullptr, &cell_key_bspace};
GridCell cell_key_8 = {65, 35, 32, 32, "*", nullptr, "8", BIND_KEY, 21, nullptr, &cell_key_9, &cell_key_f6, &cell_key_u};
GridCell cell_key_9 = {99, 35, 32, 32, "(", nullptr, "9", BIND_KEY, 22, &cell_key_8, &cell_key_0, &cell_key_f7, &cell_key_i};
GridCell cell_key_0 = {133, 35, 32, 32, ")", nullptr, "0", BIND_KEY, 23, &cell_key_9, &cell_key_minus, &cell_key_f8, &cell_key_o};
GridCell cell_key_minus = {167, 35, 32, 32, "_", nullptr, "-", BIND_KEY, 24, &cell_key_0, &cell_key_equals, &cell_key_f9, &cell_key_p};
GridCell cell_key_equals = {201, 35, 32, 32, "+", nullptr, "=", BIND_KEY, 25, &cell_key_minus, &cell_key_bspace, &cell_key_f10, &cell_key_lbracket};
// The width of 66 is two cells and the gap between them, 32 + 2 + 32. F11 and F12 both lead down
// to it, and Up leads back to F12.
GridCell cell_key_bspace = {235, 35, 66, 32, nullptr, "BSpace", nullptr, BIND_KEY, 26, &cell_key_equals, nullptr, &cell_key_f12, &cell_key_enter};
GridCell cell_key_u = {48, 69, 32, 32, "U", nullptr, nullptr, BIND_KEY, 34, nullptr, &cell_key_i, &cell_key_8, &cell_key_j};
GridCell cell_key_i = {82, 69, 32, 32, "I", nullptr, nullptr, BIND_KEY, 35, &cell_key_u, &cell_key_o, &cell_key_9, &cell_key_k};
GridCell cell_key_o = {116, 69, 32, 32, "O", nullptr, nullptr, BIND_KEY, 36, &cell_key_i, &cell_key_p, &cell_key_0, &cell_key_l};
GridCell cell_key_p = {150, 69, 32, 32, "P", nullptr, nullptr, BIND_KEY, 37, &cell_key_o, &cell_key_lbracket, &cell_key_minus, &cell_key_semicolon};
GridCell cell_key_lbracket = {184, 69, 32, 32, "{", nullptr, "[", BIND_KEY, 38, &cell_key_p, &cell_key_rbracket, &cell_key_equals, &cell_key_quote};
GridCell cell_key_rbracket = {218, 69, 32, 32, "}", nullptr, "]", BIND_KEY, 39, &cell_key_lbracket, &cell_key_enter, &cell_key_bspace, &cell_key_backslash};
// The height of 66 covers two rows, so both the right bracket and the backslash lead right to this
// cell. Left can name just one of them and goes to the backslash.
GridCell cell_key_enter = {269, 69, 32, 66, "Ent", nullptr, nullptr, BIND_KEY, 40, &cell_key_backslash, nullptr, &cell_key_bspace, &cell_key_rshift};
GridCell cell_key_j = {65, 103, 32, 32, "J", nullptr, nullptr, BIND_KEY, 48, nullptr, &cell_key_k, &cell_key_u, &cell_key_n};
GridCell cell_key_k = {99, 103, 32, 32, "K", nullptr, nullptr, BIND_KEY, 49, &cell_key_j, &cell_key_l, &cell_key_i, &cell_key_m};
GridCell cell_key_l = {133, 103, 32, 32, "L", nullptr, nullptr, BIND_KEY, 50, &cell_key_k, &cell_key_semicolon, &cell_key_o, &cell_key_comma};
GridCell cell_key_semicolon = {167, 103, 32, 32, ":", nullptr, ";", BIND_KEY, 51, &cell_key_l, &cell_key_quote, &cell_key_p, &cell_key_period};
GridCell cell_key_quote = {201, 103, 32, 32, "\"", nullptr, "'", BIND_KEY, 52, &cell_key_semicolon, &cell_key_backslash, &cell_key_lbracket, &cell_key_slash};
GridCell cell_key_backslash = {235, 103, 32, 32, "|", nullptr, "\\", BIND_KEY, 53, &cell_key_quote, &cell_key_enter, &cell_key_rbracket, &cell_key_rshift};
GridCell cell_key_n = {48, 137, 32, 32, "N", nullptr, nullptr, BIND_KEY, 61, nullptr, &cell_key_m, &cell_key_j, &cell_key_ralt};
GridCell cell_key_m = {82, 137, 32, 32, "M", nullptr, nullptr, BIND_KEY, 62, &cell_key_n, &cell_key_comma, &cell_key_k, &cell_key_ralt};
GridCell cell_key_comma = {116, 137, 32, 32, "<", nullptr, ",", BIND_KEY, 63, &cell_key_m, &cell_key_period, &cell_key_l, &cell_key_ralt};
GridCell cell_key_period = {150, 137, 32, 32, ">", nullptr, ".", BIND_KEY, 64, &cell_key_comma, &cell_key_slash, &cell_key_semicolon, &cell_key_ralt};
GridCell cell_key_slash = {184, 137, 32, 32, "?", nullptr, "/", BIND_KEY, 65, &cell_key_period, &cell_key_rshift, &cell_key_quote, &cell_key_ralt};
// The width is chosen to end flush with the keys above: 218 + 83 is 301, the same as 269 + 32 for
// Enter.
GridCell cell_key_rshift = {218, 137, 83, 32, nullptr, "Shift", nullptr, BIND_KEY, 66, &cell_key_slash, nullptr, &cell_key_enter, &cell_key_rctrl};
// Down from any of the keys N to slash ends here, since the rest of the bottom row is empty on
// this page.
GridCell cell_key_ralt = {184, 171, 48, 32, nullptr, "Alt", nullptr, BIND_KEY, 70, nullptr, &cell_key_rctrl, &cell_key_slash, nullptr};
GridCell cell_key_rctrl = {253, 171, 48, 32, nullptr, "Ctrl", nullptr, BIND_KEY, 71, &cell_key_ralt, nullptr, &cell_key_rshift, nullptr};
GridCell* const page2_cells[] = {&cell_key_f6, &cell_key_f7, &cell_key_f8, &cell_key_f9, &cell_key_f10, &cell_key_f11, &cell_key_f12, &cell_key_8, &cell_key_9, &cell_key_0, &cell_key_minus, &cell_key_equals, &cell_key_bspace, &cell_key_u, &cell_key_i, &cell_key_o, &cell_key_p, &cell_key_lbracket, &cell_key_rbracket, &cell_key_enter, &cell_key_j, &cell_key_k, &cell_key_l, &cell_key_semicolon, &cell_key_quote, &cell_key_backslash, &cell_key_n, &cell_key_m, &cell_key_comma, &cell_key_period, &cell_key_slash, &cell_key_rshift, &cell_key_ralt, &cell_key_rctrl, nullptr};

// Page 3
GridCell cell_key_printscreen = {48, 1, 32, 32, "Prt", "Scn", "SRq", BIND_KEY, 72, nullptr, &cell_key_scrolllock, nullptr, &cell_key_insert};
GridCell cell_key_scrolllock = {82, 1, 32, 32, "Scl", nullptr, "Lck", BIND_KEY, 73, &cell_key_printscreen, &cell_key_pause, nullptr, &cell_key_home};
// The keypad starts one row lower, so Right drops to Num Lock at y 35. Left from Num Lock goes to
// Page Up in its own row, not back here.
GridCell cell_key_pause = {116, 1, 32, 32, "Pse", nullptr, "Brk", BIND_KEY, 74, &cell_key_scrolllock, &cell_key_numlock, nullptr, &cell_key_pageup};
GridCell cell_key_insert = {48, 35, 32, 32, nullptr, "Ins", nullptr, BIND_KEY, 75, nullptr, &cell_key_home, &cell_key_printscreen, &cell_key_delete};
GridCell cell_key_home = {82, 35, 32, 32, nullptr, "Hme", nullptr, BIND_KEY, 76, &cell_key_insert, &cell_key_pageup, &cell_key_scrolllock, &cell_key_end};
GridCell cell_key_pageup = {116, 35, 32, 32, "Pg", nullptr, "Up", BIND_KEY, 77, &cell_key_home, &cell_key_numlock, &cell_key_pause, &cell_key_pagedown};
// The value jumps from 77 to 85 because it follows the key list, not the order on the page; the
// keys 78 to 84 stand further down. It has to match the list whatever the position of the cell.
GridCell cell_key_numlock = {184, 35, 32, 32, "Num", nullptr, "Lck", BIND_KEY, 85, &cell_key_pageup, &cell_key_kp_divide, nullptr, &cell_key_kp_7};
GridCell cell_key_kp_divide = {218, 35, 32, 32, nullptr, "/", nullptr, BIND_KEY, 86, &cell_key_numlock, &cell_key_kp_multiply, nullptr, &cell_key_kp_8};
GridCell cell_key_kp_multiply = {252, 35, 32, 32, nullptr, "*", nullptr, BIND_KEY, 87, &cell_key_kp_divide, &cell_key_kp_minus, nullptr, &cell_key_kp_9};
GridCell cell_key_kp_minus = {286, 35, 32, 32, nullptr, "-", nullptr, BIND_KEY, 88, &cell_key_kp_multiply, nullptr, nullptr, &cell_key_kp_plus};
GridCell cell_key_delete = {48, 69, 32, 32, nullptr, "Del", nullptr, BIND_KEY, 78, nullptr, &cell_key_end, &cell_key_insert, &cell_key_left};
GridCell cell_key_end = {82, 69, 32, 32, nullptr, "End", nullptr, BIND_KEY, 79, &cell_key_delete, &cell_key_pagedown, &cell_key_home, &cell_key_up};
GridCell cell_key_pagedown = {116, 69, 32, 32, "Pg", nullptr, "Dn", BIND_KEY, 80, &cell_key_end, &cell_key_kp_7, &cell_key_pageup, &cell_key_right};
GridCell cell_key_kp_7 = {184, 69, 32, 32, "7", nullptr, "Hom", BIND_KEY, 89, &cell_key_pagedown, &cell_key_kp_8, &cell_key_numlock, &cell_key_kp_4};
// The codes 18, 19, 1A and 1B in hexadecimal are the up, down, right and left arrows of the IBM PC
// character set, which the grid's font can draw.
GridCell cell_key_kp_8 = {218, 69, 32, 32, "8", nullptr, "\x18", BIND_KEY, 90, &cell_key_kp_7, &cell_key_kp_9, &cell_key_kp_divide, &cell_key_kp_5};
GridCell cell_key_kp_9 = {252, 69, 32, 32, "9", nullptr, "PUp", BIND_KEY, 91, &cell_key_kp_8, &cell_key_kp_plus, &cell_key_kp_multiply, &cell_key_kp_6};
// Two rows high like Enter on page 2: the cells for 9 and 6 both lead right to it, and Left goes
// back to 9.
GridCell cell_key_kp_plus = {286, 69, 32, 66, nullptr, "+", nullptr, BIND_KEY, 92, &cell_key_kp_9, nullptr, &cell_key_kp_minus, &cell_key_kp_enter};
GridCell cell_key_kp_4 = {184, 103, 32, 32, "4", nullptr, "\x1B", BIND_KEY, 93, nullptr, &cell_key_kp_5, &cell_key_kp_7, &cell_key_kp_1};
GridCell cell_key_kp_5 = {218, 103, 32, 32, "5", nullptr, nullptr, BIND_KEY, 94, &cell_key_kp_4, &cell_key_kp_6, &cell_key_kp_8, &cell_key_kp_2};
GridCell cell_key_kp_6 = {252, 103, 32, 32, "6", nullptr, "\x1A", BIND_KEY, 95, &cell_key_kp_5, &cell_key_kp_plus, &cell_key_kp_9, &cell_key_kp_3};
GridCell cell_key_up = {82, 137, 32, 32, nullptr, "\x18", nullptr, BIND_KEY, 81, nullptr, &cell_key_kp_1, &cell_key_end, &cell_key_down};
GridCell cell_key_kp_1 = {184, 137, 32, 32, "1", nullptr, "End", BIND_KEY, 96, &cell_key_up, &cell_key_kp_2, &cell_key_kp_4, &cell_key_kp_0};
GridCell cell_key_kp_2 = {218, 137, 32, 32, "2", nullptr, "\x19", BIND_KEY, 97, &cell_key_kp_1, &cell_key_kp_3, &cell_key_kp_5, &cell_key_kp_0};
GridCell cell_key_kp_3 = {252, 137, 32, 32, "3", nullptr, "PDn", BIND_KEY, 98, &cell_key_kp_2, &cell_key_kp_enter, &cell_key_kp_6, &cell_key_kp_period};
// Reached by Right from 3 and from the period, it leads left to the period, the cell beside its
// lower half.
GridCell cell_key_kp_enter = {286, 137, 32, 66, nullptr, "Ent", nullptr, BIND_KEY, 99, &cell_key_kp_period, nullptr, &cell_key_kp_plus, nullptr};
GridCell cell_key_left = {48, 171, 32, 32, nullptr, "\x1B", nullptr, BIND_KEY, 82, nullptr, &cell_key_down, &cell_key_delete, nullptr};
GridCell cell_key_down = {82, 171, 32, 32, nullptr, "\x19", nullptr, BIND_KEY, 83, &cell_key_left, &cell_key_right, &cell_key_up, nullptr};
GridCell cell_key_right = {116, 171, 32, 32, nullptr, "\x1A", nullptr, BIND_KEY, 84, &cell_key_down, &cell_key_kp_0, &cell_key_pagedown, nullptr};
// This cell spans the columns of 1 and 2, so Down from either of them arrives here, while Up goes
// to 1.
GridCell cell_key_kp_0 = {184, 171, 66, 32, "0", nullptr, "Ins", BIND_KEY, 100, &cell_key_right, &cell_key_kp_period, &cell_key_kp_1, nullptr};
GridCell cell_key_kp_period = {252, 171, 32, 32, ".", nullptr, "Del", BIND_KEY, 101, &cell_key_kp_0, &cell_key_kp_enter, &cell_key_kp_3, nullptr};
GridCell* const page3_cells[] = {&cell_key_printscreen, &cell_key_scrolllock, &cell_key_pause, &cell_key_insert, &cell_key_home, &cell_key_pageup, &cell_key_numlock, &cell_key_kp_divide, &cell_key_kp_multiply, &cell_key_kp_minus, &cell_key_delete, &cell_key_end, &cell_key_pagedown, &cell_key_kp_7, &cell_key_kp_8, &cell_key_kp_9, &cell_key_kp_plus, &cell_key_kp_4, &cell_key_kp_5, &cell_key_kp_6, &cell_key_up, &cell_key_kp_1, &cell_key_kp_2, &cell_key_kp_3, &cell_key_kp_enter, &cell_key_left, &cell_key_down, &cell_key_right, &cell_key_kp_0, &cell_key_kp_period, nullptr};

// Page 4
GridCell cell_deco_joystick0 = {48, 35, 100, 100, "Joystick 0", nullptr, nullptr, BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
// Cells of kind BIND_NONE are decoration: they are drawn, but cell_at and the first arrow key pass
// over them, and no neighbour link leads to them.
GridCell cell_deco_joystick0_base = {50, 47, 51, 51, nullptr, nullptr, nullptr, BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
// The knob sits in the middle of the base: (51 - 17) / 2 is 17, which added to 50 and 47 gives 67
// and 64.
GridCell cell_deco_joystick0_knob = {67, 64, 17, 17, nullptr, nullptr, nullptr, BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
// The button values are single bits counted on across the joysticks: 1 and 2 for joystick 0, then
// 4 and 8 for joystick 1.
GridCell cell_jbutton_0_0 = {116, 69, 32, 32, nullptr, "B0", nullptr, BIND_JOY_BUTTON, 1, &cell_jbutton_0_1, &cell_jaxis_0_0_plus, &cell_jaxis_0_1_minus, &cell_jbutton_0_1};
GridCell cell_jbutton_0_1 = {82, 103, 32, 32, nullptr, "B1", nullptr, BIND_JOY_BUTTON, 2, &cell_jaxis_0_0_minus, &cell_jbutton_0_0, &cell_jbutton_0_0, &cell_jaxis_0_1_plus};
// The sign of an axis value is the direction and its size is the axis number plus one, counted on
// across both joysticks. Joystick 0 uses 1 and 2, joystick 1 uses 3 and 4, so its axis 0 to the
// left is -3. Starting at 1 keeps the sign meaningful for the first axis.
GridCell cell_jaxis_0_0_minus = {14, 69, 32, 32, nullptr, "\x1B", nullptr, BIND_JOY_AXIS, -1, nullptr, &cell_jbutton_0_1, nullptr, nullptr};
// Right and Down from here cross over to the second joystick, which makes its cells reachable from
// the keyboard.
GridCell cell_jaxis_0_0_plus = {150, 69, 32, 32, nullptr, "\x1A", nullptr, BIND_JOY_AXIS, 1, &cell_jbutton_0_0, &cell_jaxis_1_1_minus, nullptr, &cell_jaxis_1_0_minus};
GridCell cell_jaxis_0_1_minus = {82, 1, 32, 32, nullptr, "\x18", nullptr, BIND_JOY_AXIS, -2, nullptr, nullptr, nullptr, &cell_jbutton_0_0};
GridCell cell_jaxis_0_1_plus = {82, 137, 32, 32, nullptr, "\x19", nullptr, BIND_JOY_AXIS, 2, nullptr, &cell_jaxis_1_0_minus, &cell_jbutton_0_1, nullptr};
GridCell cell_deco_joystick1 = {184, 103, 100, 100, "Joystick 1", nullptr, nullptr, BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
GridCell cell_deco_joystick1_base = {186, 115, 51, 51, nullptr, nullptr, nullptr, BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
// The same centring as for joystick 0: 186 + 17 is 203 and 115 + 17 is 132.
GridCell cell_deco_joystick1_knob = {203, 132, 17, 17, nullptr, nullptr, nullptr, BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
GridCell cell_jbutton_1_0 = {252, 137, 32, 32, nullptr, "B0", nullptr, BIND_JOY_BUTTON, 4, &cell_jbutton_1_1, &cell_jaxis_1_0_plus, &cell_jaxis_1_1_minus, &cell_jbutton_1_1};
GridCell cell_jbutton_1_1 = {218, 171, 32, 32, nullptr, "B1", nullptr, BIND_JOY_BUTTON, 8, &cell_jaxis_1_0_minus, &cell_jbutton_1_0, &cell_jbutton_1_0, &cell_jaxis_1_1_plus};
GridCell cell_jaxis_1_0_minus = {150, 137, 32, 32, nullptr, "\x1B", nullptr, BIND_JOY_AXIS, -3, &cell_jaxis_0_1_plus, &cell_jbutton_1_1, &cell_jaxis_0_0_plus, nullptr};
GridCell cell_jaxis_1_0_plus = {286, 137, 32, 32, nullptr, "\x1A", nullptr, BIND_JOY_AXIS, 3, &cell_jbutton_1_0, nullptr, nullptr, nullptr};
GridCell cell_jaxis_1_1_minus = {218, 69, 32, 32, nullptr, "\x18", nullptr, BIND_JOY_AXIS, -4, &cell_jaxis_0_0_plus, nullptr, nullptr, &cell_jbutton_1_0};
// The lowest cell of the grid ends at y 237, just inside a picture of 240 rows.
GridCell cell_jaxis_1_1_plus = {218, 205, 32, 32, nullptr, "\x19", nullptr, BIND_JOY_AXIS, 4, nullptr, nullptr, &cell_jbutton_1_1, nullptr};
// The boxes come before the buttons because cells are drawn in this order and the boxes would
// otherwise cover them. The first bindable cell is therefore button B0 of joystick 0.
GridCell* const page4_cells[] = {&cell_deco_joystick0, &cell_deco_joystick0_base, &cell_deco_joystick0_knob, &cell_jbutton_0_0, &cell_jbutton_0_1, &cell_jaxis_0_0_minus, &cell_jaxis_0_0_plus, &cell_jaxis_0_1_minus, &cell_jaxis_0_1_plus, &cell_deco_joystick1, &cell_deco_joystick1_base, &cell_deco_joystick1_knob, &cell_jbutton_1_0, &cell_jbutton_1_1, &cell_jaxis_1_0_minus, &cell_jaxis_1_0_plus, &cell_jaxis_1_1_minus, &cell_jaxis_1_1_plus, nullptr};

// Page 5
GridCell cell_deco_mouse = {116, 52, 100, 134, nullptr, nullptr, "Mouse", BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
GridCell cell_mbutton_left = {116, 52, 32, 32, nullptr, "L", nullptr, BIND_MOUSE_BUTTON, 1, &cell_maxis_horiz_minus, &cell_mbutton_middle, nullptr, &cell_maxis_vert_plus};
// The middle button has value 4 and the right one 2, so the values do not run from left to right.
// Only the middle button has a link up, as the upward movement stands directly above it.
GridCell cell_mbutton_middle = {150, 52, 32, 32, nullptr, "M", nullptr, BIND_MOUSE_BUTTON, 4, &cell_mbutton_left, &cell_mbutton_right, &cell_maxis_vert_minus, &cell_maxis_vert_plus};
GridCell cell_mbutton_right = {184, 52, 32, 32, nullptr, "R", nullptr, BIND_MOUSE_BUTTON, 2, &cell_mbutton_middle, &cell_maxis_horiz_plus, nullptr, &cell_maxis_vert_plus};
// Up and Right both lead to the left button, since this cell stands below it and to its side.
GridCell cell_maxis_horiz_minus = {82, 103, 32, 32, nullptr, "\x1B", nullptr, BIND_MOUSE_AXIS, -1, nullptr, &cell_mbutton_left, &cell_mbutton_left, nullptr};
GridCell cell_maxis_horiz_plus = {218, 103, 32, 32, nullptr, "\x1A", nullptr, BIND_MOUSE_AXIS, 1, &cell_mbutton_right, nullptr, &cell_mbutton_right, nullptr};
GridCell cell_maxis_vert_minus = {150, 18, 32, 32, nullptr, "\x18", nullptr, BIND_MOUSE_AXIS, -2, nullptr, nullptr, nullptr, &cell_mbutton_middle};
GridCell cell_maxis_vert_plus = {150, 188, 32, 32, nullptr, "\x19", nullptr, BIND_MOUSE_AXIS, 2, nullptr, nullptr, &cell_mbutton_middle, nullptr};
GridCell* const page5_cells[] = {&cell_deco_mouse, &cell_mbutton_left, &cell_mbutton_middle, &cell_mbutton_right, &cell_maxis_horiz_minus, &cell_maxis_horiz_plus, &cell_maxis_vert_minus, &cell_maxis_vert_plus, nullptr};

// Page 6
GridCell cell_deco_handlers = {48, 1, 168, 32, nullptr, "Handlers:", nullptr, BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
// The value is an action code instead of a list position. Left and Right switch between a handler
// and the modifier in the same row, and Up stops here because the heading above is decoration.
GridCell cell_hand_shutdown = {48, 69, 168, 32, nullptr, "Shutdown", nullptr, BIND_HOST_ACTION, ACTION_SHUTDOWN, nullptr, &cell_mod_1, nullptr, &cell_hand_capcursor};
GridCell cell_hand_capcursor = {48, 103, 168, 32, nullptr, "Cursor lock toggle", nullptr, BIND_HOST_ACTION, ACTION_MOUSE_CAPTURE, nullptr, &cell_mod_2, &cell_hand_shutdown, &cell_hand_fullscr};
GridCell cell_hand_fullscr = {48, 137, 168, 32, nullptr, "Fullscreen toggle", nullptr, BIND_HOST_ACTION, ACTION_FULLSCREEN, nullptr, &cell_mod_3, &cell_hand_capcursor, nullptr};
GridCell cell_deco_modifiers = {235, 1, 83, 32, nullptr, "Modifiers:", nullptr, BIND_NONE, 0, nullptr, nullptr, nullptr, nullptr};
GridCell cell_mod_1 = {235, 69, 83, 32, nullptr, "Mod 1", nullptr, BIND_MODIFIER, MOD_1, &cell_hand_shutdown, nullptr, nullptr, &cell_mod_2};
GridCell cell_mod_2 = {235, 103, 83, 32, nullptr, "Mod 2", nullptr, BIND_MODIFIER, MOD_2, &cell_hand_capcursor, nullptr, &cell_mod_1, &cell_mod_3};
GridCell cell_mod_3 = {235, 137, 83, 32, nullptr, "Mod 3", nullptr, BIND_MODIFIER, MOD_3, &cell_hand_fullscr, nullptr, &cell_mod_2, nullptr};
// Both headings are decoration, so the first arrow key on this page selects "Shutdown".
GridCell* const page6_cells[] = {&cell_deco_handlers, &cell_hand_shutdown, &cell_hand_capcursor, &cell_hand_fullscr, &cell_deco_modifiers, &cell_mod_1, &cell_mod_2, &cell_mod_3, nullptr};

// clang-format on

} // namespace

// The entries link to each other by address. The null links at the two ends are what hides Prev on
// the first page and Next on the last.
GridPage grid_pages[GRID_PAGE_COUNT] = {
    {page1_cells, nullptr, &grid_pages[1]},        {page2_cells, &grid_pages[0], &grid_pages[2]},
    {page3_cells, &grid_pages[1], &grid_pages[3]}, {page4_cells, &grid_pages[2], &grid_pages[4]},
    {page5_cells, &grid_pages[3], &grid_pages[5]}, {page6_cells, &grid_pages[4], nullptr},
};

namespace {

// The index is the modifier mask itself, with mod1 as 1, mod2 as 2 and mod3 as 4: index 5 is 1 + 4
// and reads "mod1      mod3". The padding to 14 characters keeps each name in its own column while
// the choice changes.
const char* const modifier_choices[] = {"None",           "mod1          ", "     mod2     ",
                                        "mod1 mod2     ", "          mod3", "mod1      mod3",
                                        "     mod2 mod3", "mod1 mod2 mod3", nullptr};
// Must equal the number of texts above without the null entry, because show_event_screen uses it
// as the choice count and as the limit for a mask.
constexpr int modifier_choice_count = 8;

// The items below need the handlers' addresses, while on_next_binding needs an item in turn, so
// the handlers are declared first.
void on_add_binding(LauncherItem*);
void on_delete_binding(LauncherItem*);
void on_next_binding(LauncherItem*);
void on_binding_modifiers(LauncherItem*);
void back_to_grid();

LauncherItem item_add_binding = launcher_action("Add new binding", on_add_binding);
LauncherItem item_delete_binding = launcher_action("Delete current binding", on_delete_binding);
LauncherItem item_next_binding = launcher_action("Next binding", on_next_binding);
LauncherItem item_binding_modifiers =
    launcher_choice("Binding modifiers", modifier_choices, on_binding_modifiers);
// The label holds the address of the description buffer. describe_binding rewrites that buffer,
// and the item shows the new text without being rebuilt.
LauncherItem item_binding_description = launcher_label(mapper_screens.description);
LauncherItem* const event_items_with_binding[] = {&item_add_binding,         &item_delete_binding,
                                                  &item_next_binding,        &item_binding_modifiers,
                                                  &item_binding_description, nullptr};
// Used when the event has no binding: deleting, stepping and modifiers would have nothing to act
// on, so adding is the one item left.
LauncherItem* const event_items_without_binding[] = {&item_add_binding, nullptr};

// The "5 seconds" is fixed text, so a change of CAPTURE_TIMEOUT_MS has to be repeated here by
// hand.
LauncherItem item_waiting = launcher_label("Please press on a key or a button, or\nmove mouse or a joystick "
                                           "axis/hat\n(5 seconds timeout).");
LauncherItem* const waiting_items[] = {&item_waiting, nullptr};

// Read from the screen dimensions at each call, so button positions follow the picture currently
// set up.
int picture_h() { return engine_screen.dims.clientRect.h; }
int picture_w() { return engine_screen.dims.clientRect.w; }

void set_current_binding(Binding* binding, const HostInput& host) {
    mapper_screens.current_binding = binding;
    // Without a binding the old host input is kept, so binding_host then still names the last
    // place visited and is not the input of a shown binding.
    if (binding) mapper_screens.binding_host = host;
}

// The event's next binding after the one shown, in the cycle order of the host inputs.
void find_next_binding() {
    // The search works on a local copy, and the result is stored through set_current_binding, so
    // binding_host is not disturbed when nothing is found.
    HostInput host = mapper_screens.binding_host;
    Binding* b = find_binding(mapper_screens.event_kind, mapper_screens.event_value, host, true);
    set_current_binding(b, host);
}

void on_add_binding(LauncherItem*) {
    MapperScreens& m = mapper_screens;
    // The capture runs inside this handler and not from the launcher's loop, so the waiting screen
    // has to be presented by hand before it starts.
    show_menu(&launcher_waiting_menu);
    present_frame();
    // The grab lasts just for the capture and is released straight after it, before any result is
    // looked at, so a time-out releases the mouse as well.
    set_mouse_grab(true);
    // The callback presents the picture during the wait, which the launcher's idle step cannot do
    // while this handler is running.
    Binding* b = capture_binding(m.event_kind, m.event_value, CAPTURE_TIMEOUT_MS, m.binding_host,
                                 [] { present_if_needed(); });
    set_mouse_grab(false);
    // A time-out or a full list leaves everything as it was.
    if (b) {
        save_mapping_from_launcher();
        // The new binding becomes the one shown, so its modifiers can be set at once on the event
        // screen.
        m.current_binding = b;
    }
    // This is needed after a failed capture too, as the waiting screen would otherwise stay up.
    show_event_screen();
}

void on_delete_binding(LauncherItem*) {
    MapperScreens& m = mapper_screens;
    if (!m.current_binding) return;
    // binding_host keeps the removed input's position, and the search below carries on from there.
    // current_binding must not be used again until that search has replaced it.
    remove_binding(m.event_kind, m.event_value, m.binding_host);
    save_mapping_from_launcher();
    // If this was the last binding, the search finds none and the event screen falls back to
    // offering only a new binding.
    find_next_binding();
    show_event_screen();
}

void on_next_binding(LauncherItem*) {
    // Without a current binding there is no position to step from, so the handler does nothing.
    if (!mapper_screens.current_binding) return;
    find_next_binding();
    show_event_screen();
    // Repeated Return keeps stepping through the bindings.
    if (mapper_screens.current_binding) {
        // The selection is set directly after the screen has been shown, which is why the picture
        // has to be cleared and drawn once more for the highlight to move.
        launcher_state.selected_item = &item_next_binding;
        launcher_clear();
        draw_menu();
    }
}

void on_binding_modifiers(LauncherItem* item) {
    if (!mapper_screens.current_binding) return;
    // The choice index is stored as the mask without conversion, which works because
    // modifier_choices is in mask order. The binding is changed in place, so nothing has to be
    // searched again.
    mapper_screens.current_binding->mods = item->choice;
    save_mapping_from_launcher();
}

// The page and the selected cell are still in mapper_screens, so the grid comes back as it was
// left. Drawing a page does not clear the picture, hence the clear first. The call stays in
// run_grid until the grid is left again.
void back_to_grid() {
    launcher_clear();
    draw_grid_page();
    run_grid();
}

void leave_to_settings() {
    // Clearing the flag makes run_grid's loop end after its next idle step. Control then returns
    // to the launcher's loop, which serves the menu shown here.
    mapper_screens.grid_active = false;
    show_menu(&launcher_settings_menu);
}

void open_cell(const GridCell* cell) {
    // Kind and value are copied because the event screen's handlers need them later, long after
    // the click or key that chose the cell.
    mapper_screens.event_kind = cell->kind;
    mapper_screens.event_value = cell->value;
    // The grid loop has to end here, as the event screen is a launcher menu and gets its events
    // from the launcher's loop.
    mapper_screens.grid_active = false;
    open_event_screen();
}

void redraw_cell(const GridCell* cell) {
    if (cell) draw_cell(cell);
}

void deselect_cell() {
    const GridCell* previous = mapper_screens.selected_cell;
    // The pointer is cleared before the redraw because draw_cell compares with it to choose the
    // colours; in the other order the cell would still look selected.
    mapper_screens.selected_cell = nullptr;
    redraw_cell(previous);
}

void grid_left_pressed(int vx, int vy) {
    MapperScreens& m = mapper_screens;
    const GridPage* page = m.current_page;
    const int h = picture_h();
    m.grid_mouse_down = true;
    // Buttons are tested before cells, and a press on one of them clears the selection so that the
    // release cannot open a cell.
    if (in_back_button(vx, vy)) {
        m.grid_back_down = true;
        deselect_cell();
        draw_button(2, 8, back_button_label, true);
    } else if (page->prev_page && in_prev_button(vx, vy)) {
        m.grid_prev_down = true;
        deselect_cell();
        // With a picture 240 rows high the button's top is at 213, and its 18 rows end at 231.
        draw_button(2, h - 27, "Prev", true);
    } else if (page->next_page && in_next_button(vx, vy)) {
        m.grid_next_down = true;
        deselect_cell();
        // The four letters make the button 36 pixels wide, so in a picture of 320 it runs from 282
        // to 318 and leaves 2 pixels at the edge.
        draw_button(picture_w() - 38, h - 27, "Next", true);
    } else {
        const GridCell* previous = m.selected_cell;
        // A press beside the cells gives null here and so removes the selection.
        m.selected_cell = cell_at(vx, vy);
        redraw_cell(previous);
        // When the same cell is pressed again, the line above has already drawn it, so a second
        // drawing is skipped.
        if (m.selected_cell != previous) redraw_cell(m.selected_cell);
    }
    ega_screen.screen_dirty = 1;
}

void grid_left_released(int vx, int vy) {
    MapperScreens& m = mapper_screens;
    // A release whose press did not arrive on this page is ignored; show_grid_page clears the
    // flag, so a button held while the page changes has no effect when let go.
    if (!m.grid_mouse_down) return;
    // The flags are copied and cleared first because the drawing in the branches below reads them,
    // and the buttons would otherwise stay pressed in the picture.
    const bool back = m.grid_back_down, prev = m.grid_prev_down, next = m.grid_next_down;
    m.grid_mouse_down = m.grid_back_down = m.grid_prev_down = m.grid_next_down = false;
    // An action needs press and release in the same region. Moving off the button or cell before
    // letting go cancels it and ends in the plain redraw at the bottom, which also restores the
    // button's look.
    if (back && in_back_button(vx, vy))
        leave_to_settings();
    else if (prev && in_prev_button(vx, vy))
        show_grid_page(m.current_page->prev_page);
    else if (next && in_next_button(vx, vy))
        show_grid_page(m.current_page->next_page);
    else if (m.selected_cell && cell_at(vx, vy) == m.selected_cell)
        open_cell(m.selected_cell);
    else
        draw_grid_page();
}

} // namespace

// There is no parent menu, since the grid is not a LauncherMenu; going back therefore runs
// back_to_grid. The title points to a buffer filled in by open_event_screen.
LauncherMenu launcher_event_menu = {
    0, 10, mapper_screens.title, 0, event_items_without_binding, nullptr, nullptr, nullptr, back_to_grid, 0};
// It has neither a parent nor a back action: the screen is left by on_add_binding when the capture
// ends.
LauncherMenu launcher_waiting_menu = {
    0, 10, "Waiting for user input", 0, waiting_items, nullptr, nullptr, nullptr, nullptr, 0};

void mapper_screens_reset() {
    // The assignment keeps the object in place, so the title and description pointers in the menu
    // and its label remain valid.
    mapper_screens = MapperScreens{};
    // The menu record lies outside mapper_screens, so it has to be put back separately to match
    // the missing current binding.
    launcher_event_menu.items = event_items_without_binding;
    item_binding_modifiers.choice = 0;
    item_binding_modifiers.choice_count = 0;
}

void save_mapping_from_launcher() {
    // A later successful save also removes the notice of an earlier failure.
    launcher_state.notice = save_mapping() ? nullptr : mapper_not_written_notice;
}

void open_binding_grid() {
    show_grid_page(&grid_pages[0]);
    run_grid();
}

void show_grid_page(GridPage* page) {
    // A null page is ignored, so a missing neighbour leaves the current page untouched.
    if (!page) return;
    MapperScreens& m = mapper_screens;
    // The selection and the held buttons belong to the old page. They are cleared before drawing,
    // because draw_grid_page shows both.
    m.selected_cell = nullptr;
    m.grid_mouse_down = m.grid_back_down = m.grid_prev_down = m.grid_next_down = false;
    m.current_page = page;
    launcher_clear();
    draw_grid_page();
}

void draw_cell(const GridCell* cell) {
    // Selection is a comparison of addresses, so changing selected_cell alone has no visible
    // effect until the old and the new cell are drawn again.
    const bool selected = cell == mapper_screens.selected_cell;
    // The selected cell uses colours 4 and 12 in place of 7 and 15, the two reds of the standard
    // palette instead of light grey and white.
    draw_box(cell->x, cell->y, cell->width, cell->height, selected ? 4 : 7, selected ? 12 : 15, 1);
    draw_grid_text(cell->x + 2, cell->y + 2, cell->top_text);
    // Centred by the height of the glyphs: 12 pixels down in a cell of 32, 29 pixels down in one
    // of 66. With glyphs 8 pixels wide and the offset of 2, three characters fit a standard cell.
    draw_grid_text(cell->x + 2, cell->y + (cell->height - GRID_GLYPH_HEIGHT) / 2, cell->middle_text);
    // The offset of 10 is the glyph height of 8 and a margin of 2, so in a cell of 32 the text
    // starts 22 pixels down.
    draw_grid_text(cell->x + 2, cell->y + cell->height - 10, cell->bottom_text);
}

void draw_grid_page() {
    const MapperScreens& m = mapper_screens;
    const GridPage* page = m.current_page;
    // Before a page has been opened there is nothing to draw, and the picture is not marked as
    // changed either.
    if (!page) return;
    // List order is drawing order, so later cells lie on top of the decoration listed before them.
    for (GridCell* const* c = page->cells; *c; ++c)
        draw_cell(*c);
    const int h = picture_h();
    draw_button(2, 8, back_button_label, m.grid_back_down);
    if (page->prev_page) draw_button(2, h - 27, "Prev", m.grid_prev_down);
    if (page->next_page) draw_button(picture_w() - 38, h - 27, "Next", m.grid_next_down);
    ega_screen.screen_dirty = 1;
}

void move_selection(GridDirection direction) {
    MapperScreens& m = mapper_screens;
    if (m.selected_cell) {
        // The array is indexed by the direction, so its order of left, right, up and down has to
        // agree with the values of GridDirection.
        GridCell* const neighbours[] = {m.selected_cell->left, m.selected_cell->right, m.selected_cell->up,
                                        m.selected_cell->down};
        if (neighbours[direction]) m.selected_cell = neighbours[direction];
    } else if (m.current_page) {
        // With nothing selected, the direction does not matter: the first key press just makes a
        // selection appear, passing over decoration.
        for (GridCell* const* c = m.current_page->cells; *c; ++c)
            if ((*c)->kind != BIND_NONE) {
                m.selected_cell = *c;
                break;
            }
    }
    // The whole page is redrawn, which covers the old and the new cell without tracking which of
    // them changed.
    launcher_clear();
    draw_grid_page();
}

GridCell* cell_at(int vx, int vy) {
    const GridPage* page = mapper_screens.current_page;
    if (!page) return nullptr;
    for (GridCell* const* c = page->cells; *c; ++c) {
        GridCell* cell = *c;
        // The right and bottom edges are exclusive: a cell at x 48 with width 32 takes 48 to 79. A
        // click in the gap between cells, or on decoration alone, finds nothing.
        if (cell->kind != BIND_NONE && vx >= cell->x && vx < cell->x + cell->width && vy >= cell->y &&
            vy < cell->y + cell->height)
            return cell;
    }
    return nullptr;
}

namespace {

// The entries are matched by position to the fields of ScreenActions, where right comes before
// left. The first one reports whether a page is open, which is what the page keys below rely on
// when they use current_page unchecked.
const ScreenActions grid_actions = {
    [] { return mapper_screens.current_page != nullptr; },
    [] {
        // Enter without a selection does nothing; an arrow key or a mouse press has to choose a
        // cell first.
        if (mapper_screens.selected_cell) open_cell(mapper_screens.selected_cell);
    },
    leave_to_settings,
    [] { move_selection(GRID_UP); },
    [] { move_selection(GRID_DOWN); },
    [] { move_selection(GRID_RIGHT); },
    [] { move_selection(GRID_LEFT); },
    [] {
        if (mapper_screens.current_page->prev_page) show_grid_page(mapper_screens.current_page->prev_page);
    },
    [] {
        if (mapper_screens.current_page->next_page) show_grid_page(mapper_screens.current_page->next_page);
    },
    grid_left_pressed,
    grid_left_released,
};

} // namespace

// Uses the same action table as run_grid, so a single event handed in here has the same effect as
// one taken by the loop.
void grid_handle_event(const SDL_Event& e) { screen_handle_event(e, grid_actions); }

void run_grid() {
    // Has to be set before the loop, since the end condition would otherwise hold after the first
    // idle step.
    mapper_screens.grid_active = true;
    // The loop ends through leave_to_settings or open_cell, which clear the flag after a key or a
    // click. The second condition lets a caller that feeds events by hand get control back.
    run_screen_loop(grid_actions,
                    [] { return !mapper_screens.grid_active || launcher_state.return_when_idle; });
}

void open_event_screen() {
    MapperScreens& m = mapper_screens;
    HostInput start{HOST_NONE, 0, 0}; // the empty position: the walk starts at the first host input
    // The search for the next binding doubles as a search for the first one when it begins at the
    // empty position. Without a result, current_binding becomes null and only adding is offered.
    Binding* b = find_binding(m.event_kind, m.event_value, start, true);
    set_current_binding(b, start);
    const EmulatedEvent* event = find_event(m.event_kind, m.event_value);
    // An event that is not found gets an empty name instead of a null pointer, and a name too long
    // for the title is cut off.
    std::snprintf(m.title, sizeof m.title, "Emulated event %s", event ? event->name : "");
    show_event_screen();
}

void show_event_screen() {
    MapperScreens& m = mapper_screens;
    if (m.current_binding) {
        // The item list is switched on each call, since adding or deleting can change whether
        // there is a binding to show.
        launcher_event_menu.items = event_items_with_binding;
        const int mods = m.current_binding->mods;
        item_binding_modifiers.choice_count = modifier_choice_count;
        // A mask outside 0 to 7 is shown as "None", but the binding keeps its value until another
        // choice is made.
        item_binding_modifiers.choice = (mods >= 0 && mods < modifier_choice_count) ? mods : 0;
        // The description is written before the layout, which has to work with the text that will
        // be shown.
        describe_binding(m.binding_host, m.description, sizeof m.description);
    } else {
        launcher_event_menu.items = event_items_without_binding;
    }
    // The layout is repeated on each call because the item list, the title and the description may
    // all have changed since the last one.
    layout_menu(&launcher_event_menu);
    show_menu(&launcher_event_menu);
}

void describe_binding(const HostInput& host, char* out, int size) {
    const int v = host.value;
    const int j = host.joystick;
    switch (host.kind) {
    case HOST_KEY:
        // host_key turns the stored value into the SDL key whose name is printed; the number after
        // KS is the stored value itself.
        std::snprintf(out, size_t(size), "Binding: Key %s (KS %d)", SDL_GetKeyName(SDLKey(host_key(v))), v);
        return;
    case HOST_MOUSE_BUTTON:
        std::snprintf(out, size_t(size), "Binding: Mouse button no. %d", v);
        return;
    case HOST_MOUSE_AXIS: {
        // The sign is the direction and the size is the axis: 1 is horizontal and 2 vertical, with
        // positive values to the right and down.
        const char* direction = v == -1   ? "left"
                                : v == 1  ? "right"
                                : v == 2  ? "down"
                                : v == -2 ? "up"
                                          : nullptr;
        // Leaving the switch leads to the closing text for unknown inputs, so the buffer receives
        // a text for unusable values too.
        if (!direction) break;
        std::snprintf(out, size_t(size), "Binding: Mouse movement %s", direction);
        return;
    }
    case HOST_JOY_BUTTON:
        std::snprintf(out, size_t(size), "Binding: Joystick %d button no. %d", j, v);
        return;
    case HOST_JOY_AXIS:
        // Axis values are one more than the axis number, so zero stands for no axis.
        if (v == 0) break;
        // For -3 the size is 3, less one gives axis 2, and the sign is added at the end: "axis
        // 2-".
        std::snprintf(out, size_t(size), "Binding: Joystick %d axis %d%c", j, (v < 0 ? -v : v) - 1,
                      v < 0 ? '-' : '+');
        return;
    case HOST_JOY_HAT: {
        if (v == 0) break;
        // 1 + 2h right, 2 + 2h down, and their negatives left and up.
        const int magnitude = (v < 0 ? -v : v) - 1;
        // Each hat takes two sizes, the even remainder for horizontal and the odd one for
        // vertical. For -4 the magnitude is 3, which is odd, so it is "up" on hat 3 / 2 = 1; for 3
        // it is 2, so "right" on hat 1.
        const bool vertical = magnitude % 2 == 1;
        const char* direction = vertical ? (v > 0 ? "down" : "up") : (v > 0 ? "right" : "left");
        std::snprintf(out, size_t(size), "Binding: Joystick %d hat %d %s", j, magnitude / 2, direction);
        return;
    }
    default:
        break;
    }
    // Reached by an unknown kind and by the cases above that broke off, so out is filled on every
    // path. As elsewhere in this function, snprintf cuts the text to size.
    std::snprintf(out, size_t(size), "Binding: Unknown, this shouldn't happen");
}
