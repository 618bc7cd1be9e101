// The launcher's screens as data, their layout and drawing, and the key and mouse rules.
#include <set>

#include "cquarrions_gui/launcher_fixture.h"

namespace {

// The kind decides what the item test expects of the two pointers in a LauncherItem: ACTION has a
// handler and no choices, CHOICE has both, and LABEL has neither, which is also why the selection
// skips it.
enum ItemKind { ACTION, CHOICE, LABEL };
struct ItemSpec {
    std::string text;
    ItemKind kind;
    std::vector<std::string> choices;
};
// One expected screen. Links are compared as pointers to the launcher's own menu objects, so a
// null parent, prev or next means that the screen must have no such neighbour. The order of items
// matters, because they are compared by index.
struct ScreenSpec {
    LauncherMenu* menu;
    std::string title;
    LauncherMenu* parent;
    LauncherMenu* prev;
    LauncherMenu* next;
    bool no_back_button;
    std::vector<ItemSpec> items;
};

// Index 0 is "Off" and index 1 is "On". Every two-way switch in the table below shares this list,
// so a switch with other words or the reverse order fails its comparison.
const std::vector<std::string> off_on = {"Off", "On"};

// Fixture for the menu tests. Most of them call start_with_episodes first, then move with
// show_menu, feed keys or mouse events, and read back launcher_state, the settings or the drawn
// pixels. Tests that need files or settings in place before the launcher starts do those steps
// themselves.
class LauncherMenus : public LauncherFixture {
protected:
    // The launcher as run_launcher prepares it, with all three episodes present and no
    // full-screen modes offered.
    void start_with_episodes(std::initializer_list<EpisodeId> episodes) {
        // The episodes have to exist before launcher_start, because the main menu it sets up
        // offers the ones that are present. With an empty list the menu gets a label in place of
        // the Play items.
        for (EpisodeId e : episodes)
            make_episode(e);
        launcher_start();
        // A null mode list leaves "Desktop" and "Default" as the sole resolution choices, so texts
        // and widths do not depend on the display of the machine that runs the tests.
        use_modes(nullptr);
        show_menu(&launcher_main_menu);
    }
    // The output picture, to see whether something drew.
    static std::vector<uint8_t> picture() {
        // This is a copy of 320 x 240 pixels at 4 bytes each, so a later draw cannot change it. It
        // holds the output picture, so a test calls present_frame before taking its "before" copy;
        // otherwise menu drawing that was still waiting could show up as a difference.
        return std::vector<uint8_t>(engine_screen.output_pixels, engine_screen.output_pixels + 320 * 240 * 4);
    }
};

// Compares the launcher's screens with a literal table. A new item, a changed text or a different
// order has to be entered here as well. All three episodes are present, so the main menu has its
// three Play items; the shorter forms of that menu have their own tests.
TEST_F(LauncherMenus, EveryScreenHoldsItsItemsInOrderWithHandlersOnTheSelectableOnes) {
    start_with_episodes({EPISODE_1, EPISODE_2, EPISODE_3});
    LauncherMenu* video = launcher_video_menus;
    const std::vector<ScreenSpec> screens = {
        {&launcher_main_menu,
         "Brambleby Lumo Launcher",
         &launcher_quit_menu,
         nullptr,
         nullptr,
         false,
         {{"Play Lumo 1 v1.31", ACTION, {}},
          {"Play Lumo 2 v1.31", ACTION, {}},
          {"Play Lumo 3 v1.31", ACTION, {}},
          {"Add vanilla Lumo cmdline arg /K", CHOICE, off_on},
          {"Settings", ACTION, {}},
          {"Quit", ACTION, {}}}},
        {&launcher_quit_menu,
         "Are you sure you want to quit?",
         &launcher_main_menu,
         nullptr,
         nullptr,
         true,
         {{"Yes", ACTION, {}}, {"No", ACTION, {}}}},
        {&launcher_settings_menu,
         "Settings",
         &launcher_main_menu,
         nullptr,
         nullptr,
         false,
         {{"Video Settings", ACTION, {}},
          {"More Settings", ACTION, {}},
          {"Input Mapper", ACTION, {}},
          {"Reset Mapper Setup", ACTION, {}},
          {"Compatibility Options", ACTION, {}}}},
        {&video[0],
         "Video Settings",
         &launcher_settings_menu,
         nullptr,
         &video[1],
         false,
         {{"Fullscreen resolution*", CHOICE, {"Desktop"}},
          {"Windowed resolution*", CHOICE, {"Default"}},
          {"Fullscreen", CHOICE, off_on},
          {"* This is the resolution after scaling,\nand it may differ in practice.", LABEL, {}}}},
        {&video[1],
         "Video Settings",
         &launcher_settings_menu,
         &video[0],
         &video[2],
         false,
         {{"Output method**", CHOICE, {"Surface", "Overlay", "OpenGL"}},
          {"OpenGL version**", CHOICE, {"1.1", "2.0"}},
          {"Sync to VBlank***", CHOICE, off_on},
          {"** May require a restart\n*** May require skipping the launcher", LABEL, {}}}},
        {&video[2],
         "Video Settings",
         &launcher_settings_menu,
         &video[1],
         nullptr,
         false,
         {{"Scale type", CHOICE, {"4:3", "Fill", "Boxed"}},
          {"Scale factor", CHOICE, {"Default", "1", "2", "3", "4"}},
          {"Bilinear interpolation", CHOICE, off_on},
          {"GPU pal cycling (GL (ES) 2.0)", CHOICE, off_on},
          {"Offscreen rendering", CHOICE, off_on}}},
        {&launcher_more_menu,
         "More Settings",
         &launcher_settings_menu,
         nullptr,
         nullptr,
         false,
         {{"Emulated gfx", CHOICE, {"VGA, VGA monitor", "EGA, EGA monitor", "EGA, CGA monitor"}},
          {"Autolock cursor in fullscreen", CHOICE, off_on},
          {"Always hide cursor in game", CHOICE, off_on},
          {"Audio sample rate (in Hz)",
           CHOICE,
           {"8000", "11025", "12000", "16000", "22050", "24000", "32000", "44100", "48000"}},
          {"Disable sound system*", CHOICE, off_on},
          {"* May break vanilla Lumo behaviors", LABEL, {}}}},
        {&launcher_compat_menu,
         "Compatibility options",
         &launcher_settings_menu,
         nullptr,
         nullptr,
         false,
         {{"First (emu) input device*", CHOICE, {"Keyboard", "Mouse", "Joystick1", "Joystick2", "Last"}},
          {"\"Quarrions Lumo demo mode\"", CHOICE, off_on},
          {"* The (emulated) input device picked\non game launch. In vanilla Lumo 1-3,\nthis is a keyboard.",
           LABEL,
           {}}}},
        {&launcher_mapper_warning_menu,
         "Warning",
         &launcher_settings_menu,
         nullptr,
         nullptr,
         true,
         {{"You should know what you're doing here.\nIf things don't work then loading a\n(non)-fullscreen "
           "launcher may help.",
           LABEL,
           {}},
          {"Continue", ACTION, {}},
          {"Cancel", ACTION, {}}}},
        {&launcher_reset_warning_menu,
         "Warning",
         &launcher_settings_menu,
         nullptr,
         nullptr,
         true,
         {{"Are you sure you want to do that? Your\ninput mapping setup will be removed!", LABEL, {}},
          {"Do not reset current mapping setup", ACTION, {}},
          {"Reset anyway", ACTION, {}}}},
        {&launcher_waiting_menu,
         "Waiting for user input",
         nullptr,
         nullptr,
         nullptr,
         false,
         {{"Please press on a key or a button, or\nmove mouse or a joystick axis/hat\n(5 seconds timeout).",
           LABEL,
           {}}}},
    };
    for (const ScreenSpec& s : screens) {
        // Three screens share the title "Video Settings" and two share "Warning", so the trace
        // alone may not tell which one failed; the item trace further down narrows it.
        SCOPED_TRACE(s.title);
        const LauncherMenu* m = s.menu;
        EXPECT_EQ(m->title, s.title);
        EXPECT_EQ(m->parent, s.parent);
        EXPECT_EQ(m->prev_page, s.prev);
        EXPECT_EQ(m->next_page, s.next);
        EXPECT_EQ(m->back_action, nullptr);
        EXPECT_EQ(m->no_back_button != 0, s.no_back_button);
        // This has to be an ASSERT. The loop below indexes m->items by the expected count, and
        // with fewer real items it would run onto the null terminator and dereference it.
        ASSERT_EQ(item_texts(m).size(), s.items.size());
        for (size_t i = 0; i < s.items.size(); ++i) {
            const LauncherItem* item = m->items[i];
            const ItemSpec& want = s.items[i];
            SCOPED_TRACE(want.text);
            EXPECT_EQ(item->text, want.text);
            // A missing handler is what marks an item as a label. The walk over the screens below
            // relies on the same rule when it passes over items without one.
            EXPECT_EQ(item->handler != nullptr, want.kind != LABEL);
            EXPECT_EQ(item->choices != nullptr, want.kind == CHOICE);
            if (want.kind != CHOICE) continue;
            std::vector<std::string> choices;
            // The choice list ends with a null pointer, and choice_count holds its length without
            // that null. Both are checked, since a count that disagrees with the list would make
            // stepping wrap at the wrong place.
            for (const char* const* c = item->choices; *c; ++c)
                choices.push_back(*c);
            EXPECT_EQ(choices, want.choices);
            EXPECT_EQ(item->choice_count, int(want.choices.size()));
        }
    }
}

// Explores the menus as a graph. The edges are the page links, the parent link and whatever screen
// is current after an action item has run. The set of screens found must equal the expected one
// exactly, so a screen that cannot be reached fails the test just as an unexpected one does.
TEST_F(LauncherMenus, EveryScreenIsReachableFromTheMainMenuThroughItsItemsAndPages) {
    start_with_episodes({EPISODE_1, EPISODE_2, EPISODE_3});
    // Items the walk must not run, because they end the menu session: "Yes" exits the process,
    // which would take the test program with it. "Reset anyway" is not listed, so the walk does
    // run it.
    const std::set<std::string> ending = {"Yes", "Play Lumo 1 v1.31", "Play Lumo 2 v1.31",
                                          "Play Lumo 3 v1.31"};
    std::set<LauncherMenu*> seen = {&launcher_main_menu};
    std::vector<LauncherMenu*> queue = {&launcher_main_menu};
    bool grid_reached = false;
    while (!queue.empty()) {
        LauncherMenu* m = queue.back();
        // Taking from the back makes this a depth-first walk despite the name of the vector. The
        // order does not affect the result, since seen decides what is still to be visited.
        queue.pop_back();
        std::vector<LauncherMenu*> reached = {m->prev_page, m->next_page, m->parent};
        for (LauncherItem* const* p = m->items; *p; ++p) {
            LauncherItem* item = *p;
            // Choice items are skipped too. They do have a handler, but activating one steps a
            // setting and leads to no other screen.
            if (!item->handler || item->choices || ending.count(item->text)) continue;
            // The previous item may have led to another screen, so the menu is shown again before
            // each activation. The selection is set afterwards because show_menu picks its own
            // first item.
            show_menu(m);
            launcher_state.selected_item = item;
            activate_item();
            // The binding grid is not a LauncherMenu and is flagged separately. It has to be left
            // with Escape before the walk goes on, or the following activations would run while
            // the grid is still active.
            if (mapper_screens.grid_active) {
                grid_reached = mapper_screens.current_page == &grid_pages[0];
                press(SDLK_ESCAPE);
                EXPECT_FALSE(mapper_screens.grid_active);
            }
            reached.push_back(launcher_state.current_menu);
        }
        // Null links are dropped here, and insert().second is true only the first time a menu is
        // met. Each menu is therefore queued once, and the walk ends although parents and children
        // point at each other.
        for (LauncherMenu* r : reached)
            if (r && seen.insert(r).second) queue.push_back(r);
    }
    // launcher_waiting_menu is absent on purpose: no item or page link leads to it, and it has no
    // parent.
    const std::set<LauncherMenu*> all = {&launcher_main_menu,           &launcher_quit_menu,
                                         &launcher_settings_menu,       &launcher_video_menus[0],
                                         &launcher_video_menus[1],      &launcher_video_menus[2],
                                         &launcher_more_menu,           &launcher_compat_menu,
                                         &launcher_mapper_warning_menu, &launcher_reset_warning_menu};
    EXPECT_EQ(seen, all);
    EXPECT_TRUE(grid_reached) << "\"Continue\" opens the binding grid's first page";
}

// Pins the main menu's layout to the pixel. Characters are 8 pixels wide, so the 23-character
// title takes 184 and starts at (320 - 184) / 2 = 68. Rows are 34 pixels high and begin at y 34,
// so six of them end at 34 + 6 * 34 = 238, just inside the 240-line picture.
TEST_F(LauncherMenus, MainMenuWithAllEpisodesFillsThePictureToItsFrame) {
    start_with_episodes({EPISODE_1, EPISODE_2, EPISODE_3});
    const LauncherMenu& m = launcher_main_menu;
    EXPECT_EQ(m.x, 68);
    EXPECT_EQ(m.y, 10);
    EXPECT_EQ(m.right, 312);
    const int tops[] = {34, 68, 102, 136, 170, 204};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(m.items[i]->text);
        EXPECT_EQ(m.items[i]->y, tops[i]);
        EXPECT_EQ(m.items[i]->height, 34);
        EXPECT_EQ(m.items[i]->x, 4);
        EXPECT_EQ(m.items[i]->width, 312);
        // A line of text is 14 pixels high, so 10 pixels above and below it make up the 34-pixel
        // row.
        EXPECT_EQ(m.items[i]->text_y, tops[i] + 10);
        // Each row begins with a line in colour 2 along its top edge, which separates it from the
        // row above.
        EXPECT_TRUE(row_has_colour(tops[i], 2));
    }
    EXPECT_EQ(m.items[5]->y + m.items[5]->height, 238); // under "Quit": the frame row h - 2
    EXPECT_TRUE(row_has_colour(0, 2));
    EXPECT_TRUE(row_has_colour(238, 2));
    EXPECT_TRUE(row_has_colour(239, 0));
    for (int y = 0; y < 238; ++y) {
        // ASSERT rather than EXPECT, so a missing frame is reported once and not for every one of
        // the 238 rows.
        ASSERT_EQ(colour_at(0, y), 2) << y;
        ASSERT_EQ(colour_at(319, y), 2) << y;
    }

    EXPECT_TRUE(shows_text(68, 10, "Brambleby Lumo Launcher", 11));
    EXPECT_EQ(selected_text(), "Play Lumo 1 v1.31");
    EXPECT_TRUE(shows_text(4, 44, "Play Lumo 1 v1.31", 15));
    EXPECT_TRUE(shows_text(4, 78, "Play Lumo 2 v1.31", 7));
    EXPECT_TRUE(shows_text(4, 214, "Quit", 7));
    // The choice value: arrows in colour 12 around the centred value in colour 14.
    const LauncherItem* vanilla = m.items[3];
    // The width comes from the widest choice, here "Off" with 3 * 8 = 24 pixels. The value area
    // adds 16 pixels on each side for the arrows and ends at x 316, so it starts at 316 - 24 - 32
    // = 260 and the text at 276.
    EXPECT_EQ(vanilla->value_width, 24);
    EXPECT_EQ(value_left(vanilla), 260);
    EXPECT_TRUE(shows_text(4, 146, "Add vanilla Lumo cmdline arg /K", 7));
    EXPECT_TRUE(shows_text(260, 146, "\xAE", 12));
    EXPECT_TRUE(shows_text(276, 146, "Off", 14));
    EXPECT_TRUE(shows_text(308, 146, "\xBB", 12) == false); // 187 is not the glyph drawn
    EXPECT_TRUE(shows_text(308, 146, "\xAF", 12));
    // The back button (the main menu's parent is the quit confirmation): a 36x18 box, frame 7,
    // fill 8, rounded corners, its label in colour 15.
    EXPECT_EQ(colour_at(2, 8), 0);
    EXPECT_EQ(colour_at(3, 8), 7);
    EXPECT_EQ(colour_at(37, 9), 7);
    EXPECT_EQ(colour_at(3, 9), 8);
    EXPECT_TRUE(shows_text(4, 10, " \xAE\xAE ", 15));
}

// The label takes the first row, so its text is at 34 + 10 = 44. The first selectable item is then
// the switch in the second row, at 68 + 10 = 78, drawn in the selected colour 15.
TEST_F(LauncherMenus, WithoutEpisodesTheLabelStandsInColour3AndTheSwitchIsSelected) {
    start_with_episodes({});
    EXPECT_EQ(item_texts(&launcher_main_menu),
              (std::vector<std::string>{"No supported Lumo episode found", "Add vanilla Lumo cmdline arg /K",
                                        "Settings", "Quit"}));
    EXPECT_TRUE(shows_text(4, 44, "No supported Lumo episode found", 3));
    EXPECT_EQ(selected_text(), "Add vanilla Lumo cmdline arg /K");
    EXPECT_TRUE(shows_text(4, 78, "Add vanilla Lumo cmdline arg /K", 15));
}

TEST_F(LauncherMenus, OnlyThePresentEpisodesAreOffered) {
    make_episode(EPISODE_2);
    // The wrong size is no episode.
    (void)system("mkdir -p GAMEDATA/LUMO3");
    // The launcher is started only after both episode files are in place. This one is two bytes
    // long, so Lumo 3 must be missing from the menu just like Lumo 1, for which there is no file.
    write_file("GAMEDATA/LUMO3/LUMO3.EXE", "MZ");
    launcher_start();
    EXPECT_EQ(item_texts(&launcher_main_menu),
              (std::vector<std::string>{"Play Lumo 2 v1.31", "Add vanilla Lumo cmdline arg /K", "Settings",
                                        "Quit"}));
}

// A label grows by 14 pixels for each line after the first: 34 for one line, 34 + 14 = 48 for two
// and 34 + 28 = 62 for three. The tops still follow from the rows above, so the fourth item of a
// page starts at 34 + 3 * 34 = 136.
TEST_F(LauncherMenus, LabelsAndTheirHeights) {
    start_with_episodes({EPISODE_1});
    struct Case {
        LauncherItem* item;
        int y, height;
    } cases[] = {
        {launcher_video_menus[0].items[3], 136, 48}, // two lines
        {launcher_compat_menu.items[2], 102, 62},    // three lines
        {launcher_more_menu.items[5], 204, 34},
        {launcher_waiting_menu.items[0], 34, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text);
        EXPECT_EQ(c.item->y, c.y);
        EXPECT_EQ(c.item->height, c.height);
    }
    // A trailing label gets no separator below it.
    show_menu(&launcher_video_menus[0]);
    EXPECT_FALSE(row_has_colour(136 + 48, 2));
    EXPECT_TRUE(
        shows_text(4, 146, "* This is the resolution after scaling,\nand it may differ in practice.", 3));
    show_menu(&launcher_settings_menu);
    // The counterpart to the label case: the settings menu ends with an action, so the line at 34
    // + 5 * 34 = 204, directly under its fifth item, is drawn.
    EXPECT_TRUE(row_has_colour(204, 2));
}

TEST_F(LauncherMenus, TheLongestTextsFitAndAMenuThatDoesNotFitStopsTheProgram) {
    start_with_episodes({});
    // The longest mode text SDL's 16-bit sizes allow, in the resolution items.
    SDL_Rect wide{0, 0, 65535, 65535};
    SDL_Rect* modes[] = {&wide, nullptr};
    use_modes(modes);
    // Index 0 is "Desktop", so the first listed mode is at index 1. Its 11 characters take 88
    // pixels, more than the 56 of "Desktop", and that sets the width of the value area.
    EXPECT_STREQ(launcher_screens.fullscreen_choices[1], "65535x65535");
    EXPECT_EQ(launcher_video_menus[0].items[0]->value_width, 88);

    // A 38-character title and a 37-character label, as the event screen may hold them.
    static char title[48], label[48];
    // The fixed part has 15 characters and 23 are added, which makes 38; the label below has 9 and
    // 28, which makes 37. The two length checks guard these sums in case the wording changes.
    std::snprintf(title, sizeof title, "Emulated event %s", std::string(23, 'x').c_str());
    std::snprintf(label, sizeof label, "Binding: %s", std::string(28, 'x').c_str());
    ASSERT_EQ(std::strlen(title), 38u);
    ASSERT_EQ(std::strlen(label), 37u);
    static LauncherItem action = launcher_action("Add new binding", [](LauncherItem*) {});
    static LauncherItem text = launcher_label(label);
    static LauncherItem* items[] = {&action, &text, nullptr};
    LauncherMenu menu = {0, 10, title, 0, items, nullptr, nullptr, nullptr, nullptr, 0};
    // The layout fills in x: (320 - 38 * 8) / 2 = 8. The menu keeps a pointer to the title buffer,
    // so the later snprintf calls change its title and only the layout has to be run again.
    layout_menu(&menu);
    EXPECT_EQ(menu.x, 8);

    // 40 characters do not fit (39 still do: 312 + 8 = 320).
    std::snprintf(title, sizeof title, "%s", std::string(40, 'x').c_str());
    // 40 * 8 + 8 = 328 is wider than the 320-pixel picture. EXPECT_DEATH runs the call in a child
    // process, so this process carries on with the same menu after the assertion has stopped the
    // child.
    EXPECT_DEATH(layout_menu(&menu),
                 "Assertion failed: menuPixWidth\\+8 <= engine_screen\\.dims\\.clientRect\\.w");
    std::snprintf(title, sizeof title, "%s", std::string(39, 'x').c_str());
    layout_menu(&menu);
    EXPECT_EQ(menu.x, 4);
    // The 14 lines make a label 34 + 13 * 14 = 216 pixels high. With the 34 pixels above the first
    // row that is 250, more than the 240 available.
    static LauncherItem tall = launcher_label("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14");
    static LauncherItem* tall_items[] = {&tall, nullptr};
    menu.items = tall_items;
    EXPECT_DEATH(layout_menu(&menu),
                 "Assertion failed: menuPixHeight <= engine_screen\\.dims\\.clientRect\\.h");
}

// Each case sets a menu and a selection, sends one key and checks where it leads. Moving Up onto
// the previous page lands on that page's last selectable item, while opening a screen in another
// way, including Page Up and Page Down, selects its first one. Escape goes to the parent even on
// screens without a back button.
TEST_F(LauncherMenus, KeysWalkTheItemsAndPagesAndGoBack) {
    start_with_episodes({EPISODE_1, EPISODE_2, EPISODE_3});
    LauncherMenu* video = launcher_video_menus;
    struct Case {
        const char* what;
        LauncherMenu* menu;
        const char* selected; // before the key
        int key;
        LauncherMenu* menu_after;
        const char* selected_after;
    } cases[] = {
        {"Up skips the label at the end of page 1", &video[1], "Output method**", SDLK_UP, &video[0],
         "Fullscreen"},
        {"Up on the first item of the first page", &video[0], "Fullscreen resolution*", SDLK_UP, &video[0],
         "Fullscreen resolution*"},
        {"Down from the last item of page 1", &video[0], "Fullscreen", SDLK_DOWN, &video[1],
         "Output method**"},
        {"Down on the last page's last item", &video[2], "Offscreen rendering", SDLK_DOWN, &video[2],
         "Offscreen rendering"},
        {"Down to the next item", &launcher_settings_menu, "Video Settings", SDLK_DOWN,
         &launcher_settings_menu, "More Settings"},
        {"Escape on the main menu asks to quit", &launcher_main_menu, "Settings", SDLK_ESCAPE,
         &launcher_quit_menu, "Yes"},
        {"Escape on the quit confirmation", &launcher_quit_menu, "No", SDLK_ESCAPE, &launcher_main_menu,
         "Play Lumo 1 v1.31"},
        {"Escape on a warning without back button", &launcher_reset_warning_menu, "Reset anyway", SDLK_ESCAPE,
         &launcher_settings_menu, "Video Settings"},
        {"Page Down", &video[0], "Fullscreen", SDLK_PAGEDOWN, &video[1], "Output method**"},
        {"Page Up", &video[2], "Scale factor", SDLK_PAGEUP, &video[1], "Output method**"},
        {"Page Up on the first page", &video[0], "Fullscreen", SDLK_PAGEUP, &video[0], "Fullscreen"},
        {"Return on an action", &launcher_main_menu, "Quit", SDLK_RETURN, &launcher_quit_menu, "Yes"},
        {"Return on No", &launcher_quit_menu, "No", SDLK_RETURN, &launcher_main_menu, "Play Lumo 1 v1.31"},
        {"Return on Settings", &launcher_main_menu, "Settings", SDLK_RETURN, &launcher_settings_menu,
         "Video Settings"},
        {"Return on Cancel", &launcher_mapper_warning_menu, "Cancel", SDLK_RETURN, &launcher_settings_menu,
         "Video Settings"},
        {"the mapper warning opens on Continue", &launcher_settings_menu, "Input Mapper", SDLK_RETURN,
         &launcher_mapper_warning_menu, "Continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show_menu(c.menu);
        // This has to follow show_menu, which would replace the selection with the first
        // selectable item. The menu_after and selected_after checks then show the effect of the
        // key alone.
        launcher_state.selected_item = find_item(c.menu, c.selected);
        press(c.key);
        EXPECT_EQ(launcher_state.current_menu, c.menu_after) << current_title();
        EXPECT_EQ(selected_text(), c.selected_after);
    }
}

TEST_F(LauncherMenus, AWalkThatFindsNothingDrawsNothing) {
    start_with_episodes({EPISODE_1});
    show_menu(&launcher_video_menus[0]);
    // Brings the output picture up to date, so the copy on the next line already shows the freshly
    // opened menu and a difference afterwards can only come from the key.
    present_frame();
    const std::vector<uint8_t> before = picture();
    press(SDLK_UP);
    EXPECT_EQ(selected_text(), "Fullscreen resolution*");
    EXPECT_EQ(picture(), before);
    // The waiting screen has nothing to select.
    show_menu(&launcher_waiting_menu);
    // The screen holds nothing but a label, so the selection is null. The walk with Down and the
    // activation with Return both have to cope with that and leave the menu as it is.
    EXPECT_EQ(launcher_state.selected_item, nullptr);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_EQ(launcher_state.selected_item, nullptr);
    EXPECT_EQ(launcher_state.current_menu, &launcher_waiting_menu);
}

// All the events are queued first and handled by one drive(). The selected item is a choice, so a
// wrongly accepted Return or Right would step glversion and a wrongly accepted Escape would leave
// the page; the checks at the end would notice either.
TEST_F(LauncherMenus, OtherKeysReleasesAndJoystickEventsDoNothing) {
    start_with_episodes({EPISODE_1, EPISODE_2});
    show_menu(&launcher_video_menus[1]);
    launcher_state.selected_item = find_item(&launcher_video_menus[1], "OpenGL version**");
    // Setting selected_item directly draws nothing. Without this draw the copy would show the old
    // highlight, and any harmless redraw later would look like a change.
    draw_menu();
    present_frame();
    const std::vector<uint8_t> before = picture();
    const int glversion = settings.glversion;
    for (int sym : {int(SDLK_a), int(SDLK_KP_ENTER), int(SDLK_SPACE), int(SDLK_TAB), int(SDLK_F1),
                    int(SDLK_BACKSPACE), int(SDLK_HOME)})
        push_key(sym);
    for (int sym : {int(SDLK_RETURN), int(SDLK_RIGHT), int(SDLK_ESCAPE)})
        push_key_up(sym);
    SDL_Event joy{};
    joy.type = SDL_JOYBUTTONDOWN;
    push(joy);
    // The point (100, 50) lies in the first item's row, so a wheel event taken for a left click
    // would move the selection to "Output method**" and step it.
    push_button(4, true, 100, 50); // the wheel
    push_button(4, false, 100, 50);
    push_button(SDL_BUTTON_LEFT, false, 100, 50); // a release without a press
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    push(motion);
    drive();
    EXPECT_EQ(launcher_state.current_menu, &launcher_video_menus[1]);
    EXPECT_EQ(selected_text(), "OpenGL version**");
    EXPECT_EQ(settings.glversion, glversion);
    EXPECT_EQ(picture(), before);
}

// After duplicates are dropped the choices are "Desktop", 640x480, 1280x720 and 1920x1080. Left
// from index 0 therefore wraps to 1920x1080, Right wraps back to "Desktop", and Return moves on to
// index 1.
TEST_F(LauncherMenus, ChoicesStepAndWrapWithTheArrowKeys) {
    start_with_episodes({EPISODE_1});
    SDL_Rect big{0, 0, 1920, 1080}, mid{0, 0, 1280, 720}, again{0, 0, 1280, 720}, small{0, 0, 640, 480};
    SDL_Rect* modes[] = {&big, &mid, &again, &small, nullptr}; // SDL's order: largest first
    use_modes(modes);
    EXPECT_EQ(launcher_screens.mode_count, 3);
    LauncherItem* fullres = find_item(&launcher_video_menus[0], "Fullscreen resolution*");
    // Opening the page selects its first item, which is the resolution item, so the key presses
    // below act on it without any further set-up.
    show_menu(&launcher_video_menus[0]);
    EXPECT_EQ(current_value(fullres), "Desktop");
    press(SDLK_LEFT); // wraps to the last, largest mode
    EXPECT_EQ(current_value(fullres), "1920x1080");
    EXPECT_EQ(settings.fullres.w, 1920);
    EXPECT_EQ(settings.fullres.h, 1080);
    press(SDLK_RIGHT);
    EXPECT_EQ(current_value(fullres), "Desktop");
    // A width of 0 is how the settings store "Desktop", so stepping back to it has to clear the
    // earlier 1920.
    EXPECT_EQ(settings.fullres.w, 0);
    press(SDLK_RETURN); // Return steps a choice forward
    EXPECT_EQ(current_value(fullres), "640x480");
    EXPECT_EQ(settings.fullres.w, 640);
    EXPECT_EQ(settings.fullres.h, 480);
    // The value is drawn centred in the value area: 9 characters wide (1920x1080).
    const int x0 = value_left(fullres);
    EXPECT_EQ(x0, 316 - 72 - 32);
    // The text starts after the 16 pixels of the left arrows, plus half of the unused width: 212 +
    // 16 + (72 - 56) / 2 = 236.
    EXPECT_TRUE(shows_text(x0 + 16 + (72 - 56) / 2, fullres->text_y, "640x480", 14));
    // Left and Right without a choice item change nothing.
    launcher_state.selected_item = nullptr;
    press(SDLK_LEFT);
    EXPECT_EQ(current_value(fullres), "640x480");
}

// The lists are built by reading SDL's list from its end, without sorting by size. For 800x600,
// 640x480, 800x600, 320x240 that gives 320x240, then 800x600, then 640x480; the other 800x600 is
// dropped as a duplicate. Smallest first thus depends on the input being ordered largest first.
TEST_F(LauncherMenus, ModeListsRunFromTheSmallestUpAndOnlyOfferWhatSdlLists) {
    start_with_episodes({});
    SDL_Rect a{0, 0, 800, 600}, b{0, 0, 640, 480}, c{0, 0, 800, 600}, d{0, 0, 320, 240};
    SDL_Rect* modes[] = {&a, &b, &c, &d, nullptr};
    struct Case {
        const char* what;
        SDL_Rect** list;
        std::vector<std::string> texts;
    } cases[] = {
        {"no list", nullptr, {}},
        {"any mode", reinterpret_cast<SDL_Rect**>(-1), {}},
        {"empty", &modes[4], {}},
        {"modes", modes, {"320x240", "800x600", "640x480"}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        build_mode_lists_from(cs.list);
        std::vector<std::string> full, window;
        for (const char* const* p = launcher_screens.fullscreen_choices; *p; ++p)
            full.push_back(*p);
        for (const char* const* p = launcher_screens.windowed_choices; *p; ++p)
            window.push_back(*p);
        std::vector<std::string> want_full = {"Desktop"}, want_window = {"Default"};
        want_full.insert(want_full.end(), cs.texts.begin(), cs.texts.end());
        want_window.insert(want_window.end(), cs.texts.begin(), cs.texts.end());
        EXPECT_EQ(full, want_full);
        EXPECT_EQ(window, want_window);
        EXPECT_EQ(launcher_screens.mode_count, int(cs.texts.size()));
    }

    // More modes than the lists hold: the smallest are left out, so that the largest (the
    // desktop's own among them) stay on offer, and a saved size among them shows as itself.
    std::vector<SDL_Rect> many;
    // This makes 70 different sizes, from 3840x2160 down to 1080x780, so nothing is dropped as a
    // duplicate and the limit of 64 alone decides what is left out.
    for (int i = 0; i < MAX_LAUNCHER_MODES + 6; ++i) // largest first, as SDL lists them
        many.push_back(SDL_Rect{0, 0, Uint16(3840 - 40 * i), Uint16(2160 - 20 * i)});
    std::vector<SDL_Rect*> list;
    // The pointers are taken only after many has its final size, because push_back may move the
    // rectangles and leave earlier pointers dangling.
    for (SDL_Rect& r : many)
        list.push_back(&r);
    list.push_back(nullptr);
    build_mode_lists_from(list.data());
    ASSERT_EQ(launcher_screens.mode_count, MAX_LAUNCHER_MODES);
    // The 64th size has i = 63: 3840 - 2520 = 1320 by 2160 - 1260 = 900. Index 0 is "Desktop", so
    // the modes fill indexes 1 to 64 and the null terminator is at 65; the array needs two more
    // entries than there are modes.
    EXPECT_STREQ(launcher_screens.fullscreen_choices[1], "1320x900"); // the 64th largest
    EXPECT_STREQ(launcher_screens.fullscreen_choices[MAX_LAUNCHER_MODES], "3840x2160");
    EXPECT_EQ(launcher_screens.fullscreen_choices[MAX_LAUNCHER_MODES + 1], nullptr);
    ASSERT_TRUE(parse_setting("fullres=3840x2160"));
    // The choice index is separate from the setting and is looked up again here. The saved size is
    // found because the largest modes were kept.
    load_choices_from_settings();
    LauncherItem* fullres = nullptr;
    for (LauncherMenu& m : launcher_video_menus)
        for (LauncherItem* const* p = m.items; *p; ++p)
            if (std::string((*p)->text) == "Fullscreen resolution*") fullres = *p;
    ASSERT_NE(fullres, nullptr);
    EXPECT_EQ(current_value(fullres), "3840x2160");
}

// A setting whose value is not among the choices shows a fallback, such as 44100 for an audio rate
// of 96000, but the setting itself must survive. Saving afterwards has to write the user's own
// value and not the one on show.
TEST_F(LauncherMenus, CurrentChoicesComeFromTheSettings) {
    make_episode(EPISODE_1);
    SDL_Rect big{0, 0, 1920, 1080}, small{0, 0, 640, 480};
    SDL_Rect* modes[] = {&big, &small, nullptr};
    struct Case {
        const char* line;  // applied over the defaults
        const char* item;  // text of the item
        const char* shown; // its current choice
        const char* stays; // the settings line saved afterwards ("" = unchanged default)
    } cases[] = {
        {"audiorate=96000", "Audio sample rate (in Hz)", "44100", "audiorate=96000"},
        {"audiorate=22050", "Audio sample rate (in Hz)", "22050", ""},
        {"scalefactor=7", "Scale factor", "Default", "scalefactor=7"},
        {"scalefactor=-3", "Scale factor", "Default", "scalefactor=-3"},
        {"scalefactor=4", "Scale factor", "4", ""},
        {"fullres=1920x1080", "Fullscreen resolution*", "1920x1080", ""},
        {"fullres=1024x768", "Fullscreen resolution*", "Desktop", "fullres=1024x768"},
        {"windowres=640x480", "Windowed resolution*", "640x480", ""},
        {"emulatedgfx=egacga", "Emulated gfx", "EGA, CGA monitor", ""},
        {"emulatedgfx=ega", "Emulated gfx", "EGA, EGA monitor", ""},
        {"compat_initialemuinput=joy2", "First (emu) input device*", "Joystick2", ""},
        {"output=overlay", "Output method**", "Overlay", ""},
        {"scaletype=fill", "Scale type", "Fill", ""},
        {"vsync=false", "Sync to VBlank***", "Off", ""},
        {"vanillaargument_k=true", "Add vanilla Lumo cmdline arg /K", "On", ""},
    };
    LauncherMenu* menus[] = {&launcher_main_menu,      &launcher_video_menus[0], &launcher_video_menus[1],
                             &launcher_video_menus[2], &launcher_more_menu,      &launcher_compat_menu};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from the defaults again, or the line parsed in the previous round would
        // still be in force.
        set_default_settings();
        ASSERT_TRUE(parse_setting(c.line));
        // The setting is parsed before the launcher starts, because the choices shown are derived
        // from the settings. The modes are supplied after that, and the resolution items must
        // still show the saved size.
        launcher_start();
        use_modes(modes);
        LauncherItem* item = nullptr;
        for (LauncherMenu* m : menus)
            for (LauncherItem* const* p = m->items; *p; ++p)
                if (std::string((*p)->text) == c.item) item = *p;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(current_value(item), c.shown);
        save_settings();
        const std::string file = read_file(settings_file_name);
        if (*c.stays) {
            // The newline is part of the search, so a longer number that merely starts with the
            // same digits does not match.
            EXPECT_NE(file.find(std::string(c.stays) + "\n"), std::string::npos) << file;
        }
    }
}

TEST_F(LauncherMenus, MouseClicksSelectActivateAndStepChoices) {
    start_with_episodes({EPISODE_1, EPISODE_2, EPISODE_3});
    // Where a click on a value area falls, on "Scale factor" (value area 56 pixels wide).
    show_menu(&launcher_video_menus[2]);
    LauncherItem* factor = find_item(&launcher_video_menus[2], "Scale factor");
    const int fy = factor->y + 15;
    const int x0 = value_left(factor);                               // 228
    // The middle of the value area, which runs from 228 to 315: half of its 88 pixels is 44, and
    // 228 + 44 = 272. Pixel 271 is the last of the left half.
    const int mid = launcher_video_menus[2].right + 4 - 56 / 2 - 16; // 272
    ASSERT_EQ(x0, 228);
    // A click steps back only if press and release both fall on the left half of the value area;
    // anywhere else on the item it steps forward. From "Default" at index 0, back wraps to "4" and
    // forward gives "1".
    struct Case {
        int press_x, release_x;
        const char* shown; // after the click, from "Default"
    } cases[] = {
        {x0, mid - 1, "4"},                     // both on the left half: back
        {mid - 1, x0, "4"}, {x0 + 1, mid, "1"}, // released on the right half: forward
        {mid, x0, "1"},                         // pressed on the right half
        {x0 - 1, x0, "1"},                      // pressed left of the value area
        {20, 20, "1"},                          // on the label
        {300, 300, "1"},                        // on the right arrows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press_x) + " -> " + std::to_string(c.release_x));
        settings.scalefactor = 0;
        // The index and the setting are stored apart, so both are reset; with only one of them
        // reset, the next click would start from the previous case's choice.
        factor->choice = 0;
        push_click(c.press_x, fy, c.release_x, fy);
        drive();
        EXPECT_EQ(current_value(factor), c.shown);
        EXPECT_EQ(settings.scalefactor, std::atoi(c.shown));
        EXPECT_EQ(launcher_state.selected_item, factor);
    }

    show_menu(&launcher_main_menu);
    LauncherItem* vanilla = find_item(&launcher_main_menu, "Add vanilla Lumo cmdline arg /K");
    const int y = vanilla->y + 15;
    push_click(20, y);
    drive();
    EXPECT_EQ(current_value(vanilla), "On");
    EXPECT_TRUE(settings.vanillaargument_k);
    // Released on another item: only the selection moved, nothing ran.
    push_click(20, y, 20, y + 34);
    drive();
    EXPECT_EQ(current_value(vanilla), "On");
    EXPECT_EQ(selected_text(), "Add vanilla Lumo cmdline arg /K");
    EXPECT_EQ(launcher_state.current_menu, &launcher_main_menu);
    // A click on an action runs it.
    push_click(100, find_item(&launcher_main_menu, "Settings")->y + 1);
    drive();
    EXPECT_EQ(current_title(), "Settings");
    EXPECT_EQ(selected_text(), "Video Settings");
    // The right button goes back.
    push_button(SDL_BUTTON_RIGHT, true, 160, 120);
    drive();
    EXPECT_EQ(launcher_state.current_menu, &launcher_main_menu);
    push_button(SDL_BUTTON_RIGHT, true, 160, 120);
    drive();
    EXPECT_EQ(launcher_state.current_menu, &launcher_quit_menu);
    EXPECT_EQ(selected_text(), "Yes");
}

TEST_F(LauncherMenus, ClicksOnLabelsAndOutsideTheItemsSelectNothing) {
    start_with_episodes({});
    // A click on a label clears the selection and runs nothing.
    push_click(100, 40);
    drive();
    EXPECT_EQ(launcher_state.selected_item, nullptr);
    EXPECT_EQ(launcher_state.current_menu, &launcher_main_menu);
    EXPECT_TRUE(shows_text(4, 78, "Add vanilla Lumo cmdline arg /K", 7));
    // Below the last item, on the frame, on the title.
    for (auto [x, y] : {std::pair{100, 200}, std::pair{0, 50}, std::pair{319, 100}, std::pair{160, 239},
                        std::pair{160, 20}}) {
        // Showing the menu again restores a selection, so the null checked below is the result of
        // this click and not left over from the one before.
        show_menu(&launcher_main_menu);
        push_click(x, y);
        drive();
        EXPECT_EQ(launcher_state.current_menu, &launcher_main_menu) << x << "," << y;
        EXPECT_EQ(launcher_state.selected_item, nullptr) << x << "," << y;
        EXPECT_FALSE(settings.vanillaargument_k);
    }
}

TEST_F(LauncherMenus, ButtonsActOnlyWhenPressedAndReleasedOnThem) {
    start_with_episodes({EPISODE_1});
    LauncherMenu* video = launcher_video_menus;
    show_menu(&video[1]);
    // Prev pressed and released elsewhere: same page, Prev unpressed again, nothing selected.
    push_button(SDL_BUTTON_LEFT, true, 10, 240 - 20);
    drive();
    EXPECT_TRUE(launcher_state.prev_down);
    EXPECT_EQ(launcher_state.selected_item, nullptr);
    EXPECT_EQ(colour_at(3, 213), 12); // pressed: frame 12
    // The point (100, 100) lies in the row of "OpenGL version**". Because the press began on the
    // button, releasing there must neither select nor step that item.
    push_button(SDL_BUTTON_LEFT, false, 100, 100);
    drive();
    EXPECT_FALSE(launcher_state.prev_down);
    EXPECT_FALSE(launcher_state.mouse_down);
    EXPECT_EQ(launcher_state.current_menu, &video[1]);
    EXPECT_EQ(launcher_state.selected_item, nullptr);
    EXPECT_EQ(colour_at(3, 213), 7);
    EXPECT_TRUE(shows_text(4, 215, "Prev", 15));

    // The buttons are boxes of 36 x 18 pixels, and the cases try their outermost pixels: x 2 to 37
    // for back and Prev, 282 to 317 for Next, y 8 to 25 for back and 213 to 230 for the page
    // buttons. A button the menu does not have must not react in its usual place.
    struct Case {
        const char* what;
        LauncherMenu* menu;
        int x, y;
        LauncherMenu* after;
    } cases[] = {
        {"Prev", &video[1], 2, 213, &video[0]},
        {"Prev, last pixel", &video[1], 37, 230, &video[0]},
        {"below Prev", &video[1], 20, 231, &video[1]},
        {"Next", &video[1], 282, 213, &video[2]},
        {"Next, last pixel", &video[1], 317, 230, &video[2]},
        {"right of Next", &video[1], 318, 220, &video[1]},
        {"no Next on the last page", &video[2], 290, 220, &video[2]},
        {"back", &video[1], 2, 8, &launcher_settings_menu},
        {"back, last pixel", &video[1], 37, 25, &launcher_settings_menu},
        {"no back button on the quit confirmation", &launcher_quit_menu, 20, 16, &launcher_quit_menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show_menu(c.menu);
        push_click(c.x, c.y);
        drive();
        EXPECT_EQ(launcher_state.current_menu, c.after) << current_title();
    }
}

TEST_F(LauncherMenus, MousePositionsFollowTheDisplayRectangle) {
    SDL_Rect& r = engine_screen.dims.displayRect;
    const SDL_Rect kept = r;
    // The 320 x 240 picture is shown four times as large, starting at screen x 320. The last
    // screen pixel maps to 1279 / 4 = 319 and 959 / 4 = 239, and x 300 gives (300 - 320) / 4 = -5.
    r = SDL_Rect{320, 0, 1280, 960}; // a boxed full-screen launcher on a wide screen
    int vx, vy;
    launcher_picture_position(320 + 1279, 959, vx, vy);
    EXPECT_EQ(vx, 319);
    EXPECT_EQ(vy, 239);
    launcher_picture_position(300, 10, vx, vy); // left of the picture
    EXPECT_LT(vx, 0);
    // The y values lie within the item rows and the back button, so the negative x alone has to
    // rule out a hit.
    EXPECT_EQ(item_at(vx, 100), nullptr);
    EXPECT_FALSE(in_back_button(vx, 10));
    // r refers to the engine's global rectangle. It has to be put back, or later tests would have
    // their mouse positions converted with this one.
    r = kept;
}

// A suite of its own for the tests in which the launcher ends the process.
class LauncherEnds : public LauncherMenus {};

// The child process of these death tests must share the scratch directory with the parent.
TEST_F(LauncherEnds, YesSavesTheSettingsAndExitsWith0) {
    // The "fast" style forks, so the child goes on from the current state, with the queued events
    // and the same working directory, instead of running the test again from its beginning.
    // GoogleTest restores its flags after each test, which is why both tests set it.
    GTEST_FLAG_SET(death_test_style, "fast");
    start_with_episodes({EPISODE_1});
    show_menu(&launcher_more_menu);
    // The first item is selected on opening, so Down moves to "Autolock cursor in fullscreen" and
    // Right wraps that switch from "On" to "Off".
    press(SDLK_DOWN);
    press(SDLK_RIGHT); // autolock off
    show_menu(&launcher_quit_menu);
    // Changing a choice must not write the file by itself. This also proves that the file read at
    // the end was written on the way out.
    EXPECT_FALSE(file_exists(settings_file_name));
    // The key is only queued here. It must not be handled before the drive() inside EXPECT_EXIT,
    // because "Yes" would end the test program itself.
    push_key(SDLK_RETURN);
    EXPECT_EXIT(drive(), ::testing::ExitedWithCode(0), "");
    // The child wrote the file and this process reads it, which works because the two share a
    // directory. The newlines on both sides make sure that the whole line matches.
    EXPECT_NE(read_file(settings_file_name).find("\nautolock=false\n"), std::string::npos);
}

TEST_F(LauncherEnds, ClosingTheWindowSavesTheSettingsAndExitsWith0) {
    GTEST_FLAG_SET(death_test_style, "fast");
    start_with_episodes({EPISODE_1});
    settings.scalefactor = 3;
    // Closing the window takes a different way out from "Yes", with no confirmation, but it has to
    // save the settings and exit with 0 just the same.
    push_quit();
    EXPECT_EXIT(drive(), ::testing::ExitedWithCode(0), "");
    EXPECT_NE(read_file(settings_file_name).find("\nscalefactor=3\n"), std::string::npos);
}

} // namespace
