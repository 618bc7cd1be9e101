// The launcher's screens: the main menu with the present episodes, the settings screens that
// change the settings in place, the quit confirmation and the warnings before the input mapper.
#pragma once
#include <SDL.h>

#include "cquarrions_gui/launcher_menu.h"
#include "startup/settings.h"

constexpr int MAX_LAUNCHER_MODES = 64; // full-screen modes offered; SDL's smallest further ones are left out

// What the launcher fills in at run time: the offered full-screen modes with their two choice
// lists, and the main menu's items.
struct LauncherScreens {
    int mode_count = 0;
    Resolution modes[MAX_LAUNCHER_MODES] = {};
    char mode_texts[MAX_LAUNCHER_MODES][13] = {}; // "%dx%d"
    const char* fullscreen_choices[MAX_LAUNCHER_MODES + 2] = {"Desktop", nullptr};
    const char* windowed_choices[MAX_LAUNCHER_MODES + 2] = {"Default", nullptr};
    LauncherItem* main_items[7] = {};
};
extern LauncherScreens launcher_screens;
// Empties the mode lists and the main menu and puts every item's choice back to its first.
void launcher_screens_reset();

extern LauncherMenu launcher_main_menu;
extern LauncherMenu launcher_quit_menu;
extern LauncherMenu launcher_settings_menu;
extern LauncherMenu launcher_video_menus[3];
extern LauncherMenu launcher_more_menu;
extern LauncherMenu launcher_compat_menu;
extern LauncherMenu launcher_mapper_warning_menu;
extern LauncherMenu launcher_reset_warning_menu;

// The main menu's items: the present episodes (or the label saying there is none), then the
// vanilla /K switch, Settings and Quit.
void build_main_menu();
// The offered full-screen modes from SDL_ListModes for the desktop's pixel format.
void build_mode_lists();
// The same from a list of SDL's form: null, (SDL_Rect**)-1 for any mode, or a null-terminated
// list, largest first.
void build_mode_lists_from(SDL_Rect** list);
// The mode lists, then every choice item's list and current choice from the settings.
void load_choices();
// The choice counts and current choices from the settings, over the mode lists as they are.
void load_choices_from_settings();

// The launcher up to its loop: menus, choices and layouts ready, the main menu shown.
void launcher_start();
// Entered with the display in launcher mode; ends in start_episode or in the program's end.
[[noreturn]] void run_launcher();
