// The launcher's menu engine: menus and items as static records, their layout in the 320x240
// launcher picture, drawing, and the key and mouse rules that move through them.
#pragma once
#include <SDL.h>
#include <cstdint>

struct LauncherItem;

// One screen of the launcher.
struct LauncherMenu {
    int x;                      // left edge of the title (layout_menu)
    int y;                      // top of the title, always 10
    const char* title;          // one line
    int right;                  // w - 8 (layout_menu); choice values are placed from it
    LauncherItem* const* items; // shown top to bottom, terminated by nullptr
    LauncherMenu* parent;       // shown by back
    LauncherMenu* prev_page;
    LauncherMenu* next_page;
    void (*back_action)(); // run by back when there is no parent
    uint8_t no_back_button;
};

// One line of a screen. An item without handler is a label: never selected, drawn in its own colour.
struct LauncherItem {
    int x, y, text_y, width, height, value_width; // layout_menu
    const char* text;                             // may hold several lines
    const char* const* choices;                   // terminated by nullptr; none for plain items
    int choice;                                   // index of the current choice
    int choice_count;
    void (*handler)(LauncherItem* item);
};

// Static initialisers of the three kinds of item.
constexpr LauncherItem launcher_action(const char* text, void (*handler)(LauncherItem*)) {
    return LauncherItem{0, 0, 0, 0, 0, 0, text, nullptr, 0, 0, handler};
}
constexpr LauncherItem launcher_choice(const char* text, const char* const* choices,
                                       void (*handler)(LauncherItem*)) {
    return LauncherItem{0, 0, 0, 0, 0, 0, text, choices, 0, 0, handler};
}
constexpr LauncherItem launcher_label(const char* text) {
    return LauncherItem{0, 0, 0, 0, 0, 0, text, nullptr, 0, 0, nullptr};
}

// The launcher's state: the screen shown, its selection and the held mouse buttons.
struct LauncherState {
    LauncherMenu* current_menu = nullptr;
    LauncherItem* selected_item = nullptr;
    bool mouse_down = false; // the left button is held
    bool back_down = false;  // ... on the back button
    bool prev_down = false;  // ... on Prev
    bool next_down = false;  // ... on Next
    int press_x = 0;         // picture position of the held left button
    int press_y = 0;
    // Shown at the foot of the screens while set (the mapper file could not be written).
    const char* notice = nullptr;
    // The event loops return as soon as no event is pending instead of waiting for the next
    // one (tests drive the loops event by event).
    bool return_when_idle = false;
};
extern LauncherState launcher_state;
void launcher_state_reset();

// Picture drawing: ega_pixels with rows of w pixels, each followed by update_region.
void launcher_clear();
void launcher_hline(int row, int length, int colour);
void launcher_vline(int column, int count, int colour);
// A 8 x length + 4 by 18 button at (x, y) with its label.
void draw_button(int x, int y, const char* label, bool pressed);
extern const char* const back_button_label; // " «« "

void layout_item(LauncherItem* item);
// Positions of the title and the items; a menu that does not fit the picture stops the program.
void layout_menu(LauncherMenu* menu);
void show_menu(LauncherMenu* menu);
void draw_menu();
void draw_item(LauncherItem* item);
// Left edge of a choice item's value area.
int value_left(const LauncherItem* item);

void select_prev();
void select_next();
void choice_prev();
void choice_next();
void activate_item();
void go_back();

// Window position to launcher picture position, through displayRect.
void launcher_picture_position(int x, int y, int& vx, int& vy);
// Hit regions of the buttons.
bool in_back_button(int vx, int vy);
bool in_prev_button(int vx, int vy);
bool in_next_button(int vx, int vy);
LauncherItem* item_at(int vx, int vy);
void click_item(LauncherItem* item, int press_x, int release_x);

// What a screen of the launcher (the menus, the binding grid) does with its keys and mouse
// buttons; the right button goes back as Escape does, and positions are in the launcher picture.
struct ScreenActions {
    bool (*shown)(); // false: the screen has nothing shown and ignores its keys and buttons
    void (*enter)();
    void (*back)();
    void (*up)();
    void (*down)();
    void (*right)();
    void (*left)();
    void (*page_up)();
    void (*page_down)();
    void (*left_pressed)(int vx, int vy);
    void (*left_released)(int vx, int vy);
};
// One event for a screen: the window's close ends the program, Ctrl+F11 takes a screenshot.
void screen_handle_event(const SDL_Event& e, const ScreenActions& actions);
// Handles events for the screen while any are pending, with an idle step whenever none is, until
// done says so after an idle step.
void run_screen_loop(const ScreenActions& actions, bool (*done)());

void launcher_handle_event(const SDL_Event& e);
// Presents when something was drawn or 100 ms have passed, then sleeps 1 ms.
void launcher_idle_step();
// Handles events until the program ends (or, with return_when_idle, until none is pending).
void launcher_loop();
