// The launcher's screens as static records, one handler per item. Every setting changes in
// memory the moment its choice changes; the settings file is written by the program's orderly
// end, so "Yes" on the quit confirmation, closing the window and the game's exits keep them.
#include "cquarrions_gui/launcher_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cquarrions_gfx/video.h"
#include "cquarrions_gui/mapper_screens.h"
#include "episode_data/episode_image.h"
#include "mapper/mapper.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/program.h"

// Turns launcher choices into settings and back. Menu records point to null-terminated item lists,
// and an item's handler either copies its choice into settings or moves on to an action or another
// menu. launcher_start fills the main menu with the present episodes, builds the mode lists, sets
// the choices from the settings, lays the screens out and shows the main menu; run_launcher then
// stays in the event loop. The mode lists have to stand before the choices are set, because a
// saved resolution is looked up in them. launcher_screens holds the lists made at run time, and
// static items and menus keep pointers into it.
LauncherScreens launcher_screens;

namespace {

// "On" has to stay at index 1: on() tests for that index, and a true setting passed to set_choice
// arrives as 1.
const char* const off_on[] = {"Off", "On", nullptr};
// The index is stored as it is in settings.output, so reordering these names would change what a
// stored number means.
const char* const output_choices[] = {"Surface", "Overlay", "OpenGL", nullptr};
const char* const glversion_choices[] = {"1.1", "2.0", nullptr};
// As with the output methods, the position of a name is the number kept in settings.scaletype.
const char* const scaletype_choices[] = {"4:3", "Fill", "Boxed", nullptr};
// The index equals the factor itself, with 0 for "Default", so "3" at index 3 stores 3 without any
// conversion.
const char* const scalefactor_choices[] = {"Default", "1", "2", "3", "4", nullptr};
const char* const emulatedgfx_choices[] = {"VGA, VGA monitor", "EGA, EGA monitor", "EGA, CGA monitor",
                                           nullptr};
// The texts are also the data: on_audiorate and audiorate_position read them with atoi, so they
// have to remain plain decimal numbers.
const char* const audiorate_choices[] = {"8000",  "11025", "12000", "16000", "22050",
                                         "24000", "32000", "44100", "48000", nullptr};
// This is a zero-based index into the list above, so it has to move along when a rate is inserted
// before "44100".
constexpr int audiorate_fallback = 7; // "44100", shown for a rate that is not offered
const char* const initialinput_choices[] = {"Keyboard", "Mouse", "Joystick1", "Joystick2", "Last", nullptr};

// Index 0, the choice an item falls back to for a value outside its list, reads as off.
bool on(const LauncherItem* item) { return item->choice == 1; }

// Main menu
void on_play_lumo1(LauncherItem*) { start_episode(EPISODE_1); }
void on_play_lumo2(LauncherItem*) { start_episode(EPISODE_2); }
void on_play_lumo3(LauncherItem*) { start_episode(EPISODE_3); }
void on_vanilla_k(LauncherItem* item) { settings.vanillaargument_k = on(item); }
void on_settings(LauncherItem*) { show_menu(&launcher_settings_menu); }
void on_quit(LauncherItem*) { show_menu(&launcher_quit_menu); }

// Quit confirmation
void on_quit_yes(LauncherItem*) { host_quit(0, true); }
void on_quit_no(LauncherItem*) { show_menu(&launcher_main_menu); }

// Settings
void on_video_settings(LauncherItem*) { show_menu(&launcher_video_menus[0]); }
void on_more_settings(LauncherItem*) { show_menu(&launcher_more_menu); }
void on_input_mapper(LauncherItem*) { show_menu(&launcher_mapper_warning_menu); }
void on_reset_mapper(LauncherItem*) { show_menu(&launcher_reset_warning_menu); }
void on_compat_options(LauncherItem*) { show_menu(&launcher_compat_menu); }

// Video Settings
Resolution chosen_mode(const LauncherItem* item) {
    // Entry 0 is "Desktop" or "Default" and has no mode behind it, so the modes start at choice 1:
    // choice 3 means modes[2].
    const int p = item->choice;
    // Choice 0 and a choice beyond the filled part of the list both give 0x0, which mode_position
    // turns back into choice 0.
    if (p < 1 || p > launcher_screens.mode_count) return Resolution{0, 0};
    return launcher_screens.modes[p - 1];
}
void on_fullres(LauncherItem* item) { settings.fullres = chosen_mode(item); }
void on_windowres(LauncherItem* item) { settings.windowres = chosen_mode(item); }
void on_fullscreen(LauncherItem* item) { settings.fullscreen = on(item); }
void on_output(LauncherItem* item) { settings.output = item->choice; }
void on_glversion(LauncherItem* item) { settings.glversion = item->choice; }
void on_vsync(LauncherItem* item) { settings.vsync = on(item); }
void on_scaletype(LauncherItem* item) { settings.scaletype = item->choice; }
void on_scalefactor(LauncherItem* item) { settings.scalefactor = item->choice; }
void on_bilinear(LauncherItem* item) { settings.bilinear = on(item); }
void on_gpupalcycling(LauncherItem* item) { settings.gpupalcycling = on(item); }
void on_offscreen(LauncherItem* item) { settings.offscreen = on(item); }

// More Settings
// The choices are in the order of EmulatedGfx.
void on_emulatedgfx(LauncherItem* item) { set_emulatedgfx(item->choice); }
void on_autolock(LauncherItem* item) { settings.autolock = on(item); }
void on_alwayshidecursor(LauncherItem* item) { settings.alwayshidecursor = on(item); }
// The setting holds the rate and not the index: choice 7 reads "44100" and stores 44100.
void on_audiorate(LauncherItem* item) { settings.audiorate = std::atoi(item->choices[item->choice]); }
void on_disablesndsystem(LauncherItem* item) { settings.disablesndsystem = on(item); }

// Compatibility options
void on_initialemuinput(LauncherItem* item) { settings.compat_initialemuinput = item->choice; }
void on_demomode(LauncherItem* item) { settings.compat_demomode = on(item); }

// Warnings
void on_mapper_continue(LauncherItem*) { open_binding_grid(); }
void on_back_to_settings(LauncherItem*) { show_menu(&launcher_settings_menu); }
void on_reset_anyway(LauncherItem*) {
    // The mapping is replaced in memory first, then written, so the file receives the defaults.
    // Saving before the menu is shown also means that the notice about a failed write is already
    // set by then.
    default_mapping();
    save_mapping_from_launcher();
    show_menu(&launcher_settings_menu);
}

LauncherItem item_play_lumo1 = launcher_action("Play Lumo 1 v1.31", on_play_lumo1);
LauncherItem item_play_lumo2 = launcher_action("Play Lumo 2 v1.31", on_play_lumo2);
LauncherItem item_play_lumo3 = launcher_action("Play Lumo 3 v1.31", on_play_lumo3);
// A label has no handler, so this line can stand where the episodes would be without becoming
// selectable.
LauncherItem item_no_episode = launcher_label("No supported Lumo episode found");
LauncherItem item_vanilla_k = launcher_choice("Add vanilla Lumo cmdline arg /K", off_on, on_vanilla_k);
LauncherItem item_settings = launcher_action("Settings", on_settings);
LauncherItem item_quit = launcher_action("Quit", on_quit);

LauncherItem item_quit_yes = launcher_action("Yes", on_quit_yes);
LauncherItem item_quit_no = launcher_action("No", on_quit_no);
LauncherItem* const quit_items[] = {&item_quit_yes, &item_quit_no, nullptr};

LauncherItem item_video_settings = launcher_action("Video Settings", on_video_settings);
LauncherItem item_more_settings = launcher_action("More Settings", on_more_settings);
LauncherItem item_input_mapper = launcher_action("Input Mapper", on_input_mapper);
LauncherItem item_reset_mapper = launcher_action("Reset Mapper Setup", on_reset_mapper);
LauncherItem item_compat_options = launcher_action("Compatibility Options", on_compat_options);
LauncherItem* const settings_items[] = {&item_video_settings, &item_more_settings,  &item_input_mapper,
                                        &item_reset_mapper,   &item_compat_options, nullptr};

// The item keeps the address of the list inside launcher_screens, not a copy, so modes found later
// appear here without touching the item.
LauncherItem item_fullres =
    launcher_choice("Fullscreen resolution*", launcher_screens.fullscreen_choices, on_fullres);
// This uses a list of its own although the modes are the same, because its first entry reads
// "Default" instead of "Desktop".
LauncherItem item_windowres =
    launcher_choice("Windowed resolution*", launcher_screens.windowed_choices, on_windowres);
LauncherItem item_fullscreen = launcher_choice("Fullscreen", off_on, on_fullscreen);
LauncherItem item_video_note_1 =
    launcher_label("* This is the resolution after scaling,\nand it may differ in practice.");
LauncherItem* const video_items_1[] = {&item_fullres, &item_windowres, &item_fullscreen, &item_video_note_1,
                                       nullptr};

LauncherItem item_output = launcher_choice("Output method**", output_choices, on_output);
LauncherItem item_glversion = launcher_choice("OpenGL version**", glversion_choices, on_glversion);
LauncherItem item_vsync = launcher_choice("Sync to VBlank***", off_on, on_vsync);
#ifdef __EMSCRIPTEN__
LauncherItem item_video_note_2 =
    launcher_label("** A browser offers Surface only\n*** May require skipping the launcher");
#else
LauncherItem item_video_note_2 =
    launcher_label("** May require a restart\n*** May require skipping the launcher");
#endif
LauncherItem* const video_items_2[] = {&item_output, &item_glversion, &item_vsync, &item_video_note_2,
                                       nullptr};

LauncherItem item_scaletype = launcher_choice("Scale type", scaletype_choices, on_scaletype);
LauncherItem item_scalefactor = launcher_choice("Scale factor", scalefactor_choices, on_scalefactor);
LauncherItem item_bilinear = launcher_choice("Bilinear interpolation", off_on, on_bilinear);
LauncherItem item_gpupalcycling = launcher_choice("GPU pal cycling (GL (ES) 2.0)", off_on, on_gpupalcycling);
LauncherItem item_offscreen = launcher_choice("Offscreen rendering", off_on, on_offscreen);
LauncherItem* const video_items_3[] = {&item_scaletype,     &item_scalefactor, &item_bilinear,
                                       &item_gpupalcycling, &item_offscreen,   nullptr};

LauncherItem item_emulatedgfx = launcher_choice("Emulated gfx", emulatedgfx_choices, on_emulatedgfx);
LauncherItem item_autolock = launcher_choice("Autolock cursor in fullscreen", off_on, on_autolock);
LauncherItem item_alwayshidecursor =
    launcher_choice("Always hide cursor in game", off_on, on_alwayshidecursor);
LauncherItem item_audiorate = launcher_choice("Audio sample rate (in Hz)", audiorate_choices, on_audiorate);
LauncherItem item_disablesndsystem = launcher_choice("Disable sound system*", off_on, on_disablesndsystem);
LauncherItem item_more_note = launcher_label("* May break vanilla Lumo behaviors");
LauncherItem* const more_items[] = {
    &item_emulatedgfx, &item_autolock, &item_alwayshidecursor, &item_audiorate, &item_disablesndsystem,
    &item_more_note,   nullptr};

LauncherItem item_initialemuinput =
    launcher_choice("First (emu) input device*", initialinput_choices, on_initialemuinput);
LauncherItem item_demomode = launcher_choice("\"Quarrions Lumo demo mode\"", off_on, on_demomode);
LauncherItem item_compat_note = launcher_label(
    "* The (emulated) input device picked\non game launch. In vanilla Lumo 1-3,\nthis is a keyboard.");
LauncherItem* const compat_items[] = {&item_initialemuinput, &item_demomode, &item_compat_note, nullptr};

LauncherItem item_mapper_warning =
    launcher_label("You should know what you're doing here.\nIf things don't work "
                   "then loading a\n(non)-fullscreen launcher may help.");
LauncherItem item_mapper_continue = launcher_action("Continue", on_mapper_continue);
// Cancel and the "Do not reset" item below share one handler, since both simply return to the
// settings screen and change nothing.
LauncherItem item_mapper_cancel = launcher_action("Cancel", on_back_to_settings);
LauncherItem* const mapper_warning_items[] = {&item_mapper_warning, &item_mapper_continue,
                                              &item_mapper_cancel, nullptr};

LauncherItem item_reset_warning =
    launcher_label("Are you sure you want to do that? Your\ninput mapping setup will be removed!");
LauncherItem item_reset_keep = launcher_action("Do not reset current mapping setup", on_back_to_settings);
LauncherItem item_reset_anyway = launcher_action("Reset anyway", on_reset_anyway);
LauncherItem* const reset_warning_items[] = {&item_reset_warning, &item_reset_keep, &item_reset_anyway,
                                             nullptr};

// Every choice item, for load_choices and the reset.
LauncherItem* const choice_items[] = {
    &item_vanilla_k,   &item_fullres,          &item_windowres,
    &item_fullscreen,  &item_output,           &item_glversion,
    &item_vsync,       &item_scaletype,        &item_scalefactor,
    &item_bilinear,    &item_gpupalcycling,    &item_offscreen,
    &item_emulatedgfx, &item_autolock,         &item_alwayshidecursor,
    &item_audiorate,   &item_disablesndsystem, &item_initialemuinput,
    &item_demomode,
};

// Sets the item's choice count from its list and its choice, the first one when the setting's
// value lies outside the list.
void set_choice(LauncherItem& item, int choice) {
    // The count is taken from the list each time because the two resolution lists grow and shrink
    // at run time.
    int count = 0;
    while (item.choices[count])
        ++count;
    item.choice_count = count;
    // Only the item is changed here. With three entries a stored value of 5 shows the first entry,
    // while the setting keeps 5 until a handler of the item overwrites it.
    item.choice = (choice >= 0 && choice < count) ? choice : 0;
}

// The inverse of chosen_mode: the result is one more than the index in modes, so a match at
// modes[2] gives 3. A size that is not listed, such as 0x0, gives 0 and shows the first entry.
int mode_position(Resolution r) {
    for (int i = 0; i < launcher_screens.mode_count; ++i)
        if (launcher_screens.modes[i].w == r.w && launcher_screens.modes[i].h == r.h) return i + 1;
    return 0;
}

// Rates are compared as numbers. An unlisted rate such as 96000 shows "44100", but
// settings.audiorate itself is left as it was.
int audiorate_position(int rate) {
    for (int i = 0; audiorate_choices[i]; ++i)
        if (std::atoi(audiorate_choices[i]) == rate) return i;
    return audiorate_fallback;
}

} // namespace

// The items come from the run-time array, which has to be filled by build_main_menu before the
// layout. The parent is the quit confirmation, so going back from here asks before leaving.
LauncherMenu launcher_main_menu = {0,
                                   10,
                                   "Brambleby Lumo Launcher",
                                   0,
                                   launcher_screens.main_items,
                                   &launcher_quit_menu,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   0};
// Its parent is the main menu, so going back means the same as "No". The last field drops the back
// button, but the parent link is still there.
LauncherMenu launcher_quit_menu = {
    0,       10, "Are you sure you want to quit?", 0, quit_items, &launcher_main_menu, nullptr, nullptr,
    nullptr, 1};
LauncherMenu launcher_settings_menu = {0,       10,      "Settings", 0, settings_items, &launcher_main_menu,
                                       nullptr, nullptr, nullptr,    0};
// The three pages are linked in both directions with null at the two ends, and going back from any
// of them leads to Settings rather than to the previous page.
LauncherMenu launcher_video_menus[3] = {
    {0, 10, "Video Settings", 0, video_items_1, &launcher_settings_menu, nullptr, &launcher_video_menus[1],
     nullptr, 0},
    {0, 10, "Video Settings", 0, video_items_2, &launcher_settings_menu, &launcher_video_menus[0],
     &launcher_video_menus[2], nullptr, 0},
    {0, 10, "Video Settings", 0, video_items_3, &launcher_settings_menu, &launcher_video_menus[1], nullptr,
     nullptr, 0},
};
LauncherMenu launcher_more_menu = {0,       10,      "More Settings", 0, more_items, &launcher_settings_menu,
                                   nullptr, nullptr, nullptr,         0};
LauncherMenu launcher_compat_menu = {
    0, 10, "Compatibility options", 0, compat_items, &launcher_settings_menu, nullptr, nullptr, nullptr, 0};
// Like the reset warning below, this screen has no back button but keeps Settings as its parent,
// the screen that Cancel also shows.
LauncherMenu launcher_mapper_warning_menu = {
    0, 10, "Warning", 0, mapper_warning_items, &launcher_settings_menu, nullptr, nullptr, nullptr, 1};
LauncherMenu launcher_reset_warning_menu = {
    0, 10, "Warning", 0, reset_warning_items, &launcher_settings_menu, nullptr, nullptr, nullptr, 1};

void launcher_screens_reset() {
    // Assigning in place keeps the object's address, so the pointers held by the resolution items
    // and the main menu stay valid. The member initialisers bring back the "Desktop" and "Default"
    // entries.
    launcher_screens = LauncherScreens{};
    for (LauncherItem* item : choice_items) {
        item->choice = 0;
        // A count of zero marks the choices as not loaded; load_choices_from_settings sets it
        // again from each list.
        item->choice_count = 0;
    }
}

// The longest result is three episodes, three fixed items and the terminator, which exactly fills
// the seven entries of main_items. Another fixed item needs a larger array.
void build_main_menu() {
    LauncherItem** items = launcher_screens.main_items;
    int n = 0;
    if (episode_present(EPISODE_1)) items[n++] = &item_play_lumo1;
    if (episode_present(EPISODE_2)) items[n++] = &item_play_lumo2;
    if (episode_present(EPISODE_3)) items[n++] = &item_play_lumo3;
    // The label is added only when no episode was found; the settings and Quit remain reachable in
    // that case.
    if (n == 0) items[n++] = &item_no_episode;
    items[n++] = &item_vanilla_k;
    items[n++] = &item_settings;
    items[n++] = &item_quit;
    // The terminator is written on each build, so a rebuild with fewer episodes does not show
    // leftovers from a longer list.
    items[n] = nullptr;
}

// A null format asks SDL about the current display's format. The returned list belongs to SDL,
// which is why it is read here and not freed.
void build_mode_lists() {
    // The modes of the current display format.
    build_mode_lists_from(SDL_ListModes(nullptr, SDL_FULLSCREEN));
}

void build_mode_lists_from(SDL_Rect** list) {
    LauncherScreens& s = launcher_screens;
    // Both lists are cut back to their first entry before anything else, so the early return below
    // leaves valid lists that offer just "Desktop" and "Default".
    s.mode_count = 0;
    s.fullscreen_choices[1] = nullptr;
    s.windowed_choices[1] = nullptr;
    // Null means that there are no modes and -1 that any size will do. Neither is an array, so
    // both have to be ruled out before list[count] is read.
    if (!list || list == reinterpret_cast<SDL_Rect**>(-1)) return;
    // SDL lists the largest mode first; the choices run from the smallest up, a mode already
    // taken being skipped. When there are more than the lists hold, the smallest are left out, so
    // that the desktop's own mode and the other large ones stay on offer.
    int count = 0;
    while (list[count])
        ++count;
    std::vector<Resolution> distinct;
    // Walking from the end turns SDL's descending order into an ascending one.
    for (int i = count - 1; i >= 0; --i) {
        const Resolution r{list[i]->w, list[i]->h};
        // Comparing with everything taken so far also catches equal sizes that are not next to
        // each other in SDL's list.
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const Resolution& d) { return d.w == r.w && d.h == r.h; }))
            distinct.push_back(r);
    }
    // With 70 distinct modes first is 6, so entries 6 to 69 are taken and the six smallest are
    // dropped. The test before the subtraction matters because size_t would wrap around for
    // shorter lists.
    const size_t first = distinct.size() > MAX_LAUNCHER_MODES ? distinct.size() - MAX_LAUNCHER_MODES : 0;
    for (size_t i = first; i < distinct.size(); ++i) {
        const Resolution r = distinct[i];
        const int n = s.mode_count++;
        s.modes[n] = r;
        // SDL's rectangle sizes have 16 bits, so the longest text is "65535x65535", 11 characters
        // and the terminator, which fits the 13 bytes.
        std::snprintf(s.mode_texts[n], sizeof s.mode_texts[n], "%dx%d", r.w, r.h);
        // Both lists point to the same text in mode_texts. The offset of 1 leaves the first entry
        // alone: mode 0 becomes choice 1.
        s.fullscreen_choices[n + 1] = s.mode_texts[n];
        s.windowed_choices[n + 1] = s.mode_texts[n];
        // The end mark moves along with each mode. For the last possible mode, n is 63 and the
        // mark lands at index 65, the final slot of the 66.
        s.fullscreen_choices[n + 2] = nullptr;
        s.windowed_choices[n + 2] = nullptr;
    }
}

// The order matters: a resolution looked up in an empty or old mode list would show the wrong
// choice.
void load_choices() {
    build_mode_lists();
    load_choices_from_settings();
}

// Nothing is written to settings here. An unknown value merely shows a fallback entry, and the
// handlers do not run.
void load_choices_from_settings() {
    set_choice(item_vanilla_k, settings.vanillaargument_k);
    set_choice(item_fullres, mode_position(settings.fullres));
    set_choice(item_windowres, mode_position(settings.windowres));
    set_choice(item_fullscreen, settings.fullscreen);
    set_choice(item_output, settings.output);
    set_choice(item_glversion, settings.glversion);
    set_choice(item_vsync, settings.vsync);
    set_choice(item_scaletype, settings.scaletype);
    // Factors 0 to 4 are list positions; a factor of 5 or more shows "Default" but stays in the
    // settings.
    set_choice(item_scalefactor, settings.scalefactor < 5 ? settings.scalefactor : 0);
    set_choice(item_bilinear, settings.bilinear);
    set_choice(item_gpupalcycling, settings.gpupalcycling);
    set_choice(item_offscreen, settings.offscreen);
    // The VGA flag is tested first, so if both flags are set the first entry is shown. The third
    // entry stands for neither flag.
    set_choice(item_emulatedgfx, settings.emulatedgfx_vga ? 0 : settings.emulatedgfx_ega ? 1 : 2);
    set_choice(item_autolock, settings.autolock);
    set_choice(item_alwayshidecursor, settings.alwayshidecursor);
    set_choice(item_audiorate, audiorate_position(settings.audiorate));
    set_choice(item_disablesndsystem, settings.disablesndsystem);
    set_choice(item_initialemuinput, settings.compat_initialemuinput);
    set_choice(item_demomode, settings.compat_demomode);
}

void launcher_start() {
    // Items and choices come first because the layout below works on the lists as they are at that
    // moment.
    build_main_menu();
    load_choices();
    // The waiting screen belongs to the input mapper but has fixed items, so one layout here is
    // enough. The mapper's event screen is absent because show_event_screen lays it out again each
    // time it is shown.
    LauncherMenu* const screens[] = {
        &launcher_main_menu,           &launcher_quit_menu,          &launcher_settings_menu,
        &launcher_video_menus[0],      &launcher_video_menus[1],     &launcher_video_menus[2],
        &launcher_mapper_warning_menu, &launcher_reset_warning_menu, &launcher_more_menu,
        &launcher_compat_menu,         &launcher_waiting_menu};
    for (LauncherMenu* m : screens)
        layout_menu(m);
    show_menu(&launcher_main_menu);
}

void run_launcher() {
    SDL_ShowCursor(SDL_ENABLE);
    launcher_start();
    // launcher_loop can return when return_when_idle is set, so it is entered again here; this
    // function itself does not return.
    for (;;)
        launcher_loop();
}
