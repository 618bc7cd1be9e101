// Every settings item changes its setting in place, and the settings file written at the end
// holds exactly that change.
#include "cquarrions_gui/launcher_fixture.h"

namespace {

// Starts the launcher on its main menu with two known fullscreen modes, so the resolution items
// have fixed choices. The tests compare whole settings files, which also catches a change to a
// setting other than the intended one.
class LauncherSettings : public LauncherFixture {
protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        make_episode(EPISODE_1);
        launcher_start();
        // The modes are listed largest first, but the items offer them smallest first after
        // Desktop: Right from Desktop gives 640x480 and Left wraps to 1920x1080.
        SDL_Rect big{0, 0, 1920, 1080}, small{0, 0, 640, 480};
        SDL_Rect* modes[] = {&big, &small, nullptr};
        use_modes(modes);
        show_menu(&launcher_main_menu);
    }
    // The whole settings file of the current settings.
    static std::string saved() {
        // The file is removed again after reading, because the cases below check that no settings
        // file exists until saved() writes one.
        save_settings();
        std::string text = read_file(settings_file_name);
        std::remove(settings_file_name);
        return text;
    }
    // text with the line that begins with key= replaced.
    static std::string with_line(std::string text, const std::string& line) {
        // The key keeps its '=', so a longer key with the same beginning does not match.
        const std::string key = line.substr(0, line.find('=') + 1);
        // The first line has no newline before it and is compared on its own. Further down, the
        // newline in the pattern keeps the key from matching in the middle of a line.
        size_t at = text.compare(0, key.size(), key) == 0 ? 0 : text.find("\n" + key);
        // A missing key yields a text that no saved file equals, so the comparison fails and its
        // message names the key.
        if (at == std::string::npos) return text + "(no " + key + ")";
        if (at != 0) ++at;
        const size_t end = text.find('\n', at);
        // Only the line itself is replaced and its newline stays. On a last line without a
        // newline, end is npos and replace() stops at the end of the text.
        return text.replace(at, end - at, line);
    }
};

TEST_F(LauncherSettings, EachItemWritesItsSettingAndNothingElse) {
    set_default_settings();
    // The baseline for all cases is taken once, before any item has been touched.
    const std::string defaults = saved();
    LauncherMenu* video = launcher_video_menus;
    struct Case {
        LauncherMenu* menu;
        const char* item;
        // Pressed in order from the default choice. Choices wrap at both ends: the default scale
        // factor goes Right to 1 and Left to 4. Left then Right must come back to the default, so
        // there the expected file equals the baseline.
        std::vector<int> keys;
        const char* line; // the one line of the file that changes
        const char* shown;
    } cases[] = {
        {&launcher_main_menu,
         "Add vanilla Lumo cmdline arg /K",
         {SDLK_RIGHT},
         "vanillaargument_k=true",
         "On"},
        {&launcher_main_menu,
         "Add vanilla Lumo cmdline arg /K",
         {SDLK_RETURN},
         "vanillaargument_k=true",
         "On"},
        {&video[0], "Fullscreen resolution*", {SDLK_RIGHT}, "fullres=640x480", "640x480"},
        {&video[0], "Fullscreen resolution*", {SDLK_LEFT}, "fullres=1920x1080", "1920x1080"},
        {&video[0], "Fullscreen resolution*", {SDLK_LEFT, SDLK_RIGHT}, "fullres=0x0", "Desktop"},
        {&video[0], "Windowed resolution*", {SDLK_RIGHT, SDLK_RIGHT}, "windowres=1920x1080", "1920x1080"},
        {&video[0], "Fullscreen", {SDLK_RIGHT}, "fullscreen=false", "Off"},
        {&video[1], "Output method**", {SDLK_RIGHT}, "output=surface", "Surface"},
        {&video[1], "Output method**", {SDLK_LEFT}, "output=overlay", "Overlay"},
        {&video[1], "OpenGL version**", {SDLK_LEFT}, "glversion=1.1", "1.1"},
        {&video[1], "Sync to VBlank***", {SDLK_LEFT}, "vsync=false", "Off"},
        {&video[2], "Scale type", {SDLK_RIGHT}, "scaletype=fill", "Fill"},
        {&video[2], "Scale type", {SDLK_LEFT}, "scaletype=boxed", "Boxed"},
        {&video[2], "Scale factor", {SDLK_RIGHT}, "scalefactor=1", "1"},
        {&video[2], "Scale factor", {SDLK_LEFT}, "scalefactor=4", "4"},
        {&video[2], "Bilinear interpolation", {SDLK_RIGHT}, "bilinear=false", "Off"},
        {&video[2], "GPU pal cycling (GL (ES) 2.0)", {SDLK_RIGHT}, "gpupalcycling=false", "Off"},
        {&video[2], "Offscreen rendering", {SDLK_RIGHT}, "offscreen=false", "Off"},
        {&launcher_more_menu, "Emulated gfx", {SDLK_RIGHT}, "emulatedgfx=ega", "EGA, EGA monitor"},
        {&launcher_more_menu, "Emulated gfx", {SDLK_LEFT}, "emulatedgfx=egacga", "EGA, CGA monitor"},
        {&launcher_more_menu, "Autolock cursor in fullscreen", {SDLK_RIGHT}, "autolock=false", "Off"},
        {&launcher_more_menu, "Always hide cursor in game", {SDLK_RIGHT}, "alwayshidecursor=true", "On"},
        {&launcher_more_menu, "Audio sample rate (in Hz)", {SDLK_RIGHT}, "audiorate=8000", "8000"},
        {&launcher_more_menu,
         "Audio sample rate (in Hz)",
         {SDLK_LEFT, SDLK_LEFT},
         "audiorate=32000",
         "32000"},
        {&launcher_more_menu, "Disable sound system*", {SDLK_RIGHT}, "disablesndsystem=true", "On"},
        {&launcher_compat_menu,
         "First (emu) input device*",
         {SDLK_RIGHT},
         "compat_initialemuinput=mouse",
         "Mouse"},
        {&launcher_compat_menu,
         "First (emu) input device*",
         {SDLK_RIGHT, SDLK_RIGHT},
         "compat_initialemuinput=joy1",
         "Joystick1"},
        {&launcher_compat_menu,
         "First (emu) input device*",
         {SDLK_LEFT, SDLK_LEFT},
         "compat_initialemuinput=joy2",
         "Joystick2"},
        {&launcher_compat_menu,
         "First (emu) input device*",
         {SDLK_LEFT},
         "compat_initialemuinput=last",
         "Last"},
        {&launcher_compat_menu, "\"Quarrions Lumo demo mode\"", {SDLK_RIGHT}, "compat_demomode=true", "On"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " -> " + c.line);
        // Each case starts again from the defaults. The items keep their own choice, so it has to
        // be reloaded from the settings, or the previous case would leak into this one.
        set_default_settings();
        derive_display_params();
        load_choices_from_settings();
        show_menu(c.menu);
        LauncherItem* item = find_item(c.menu, c.item);
        ASSERT_NE(item, nullptr);
        // Down from the top until the item is selected, as a user would.
        for (int i = 0; i < 8 && launcher_state.selected_item != item; ++i)
            press(SDLK_DOWN);
        // The walk gives up after eight presses, so an item that cannot be reached fails here
        // instead of looping forever.
        ASSERT_EQ(launcher_state.selected_item, item);
        for (int key : c.keys)
            press(key);
        EXPECT_EQ(current_value(item), c.shown);
        // The value is centred in its field at 8 pixels a character: "On" takes 16 pixels, and
        // half of the remaining width lies to its left.
        EXPECT_TRUE(
            shows_text(value_left(item) + 16 + (item->value_width - 8 * int(std::strlen(c.shown))) / 2,
                       item->text_y, c.shown, 14));
        // Nothing is written before the program ends.
        EXPECT_FALSE(file_exists(settings_file_name));
        EXPECT_EQ(saved(), with_line(defaults, c.line));
    }
}

// Three presses go once round the three adapters. The text height is 25 rows of cells: 25 * 14 =
// 350 and 25 * 8 = 200.
TEST_F(LauncherSettings, TheEmulatedAdapterDerivesItsDisplayParametersAtOnce) {
    show_menu(&launcher_more_menu);
    ASSERT_EQ(selected_text(), "Emulated gfx");
    EXPECT_EQ(display.refresh_mhz, 70086);
    press(SDLK_RIGHT);
    EXPECT_EQ(display.refresh_mhz, 59920);
    EXPECT_EQ(display.cell_height, 14);
    EXPECT_EQ(display.text_height, 350);
    press(SDLK_RIGHT);
    EXPECT_EQ(display.cell_height, 8);
    EXPECT_EQ(display.text_height, 200);
    press(SDLK_RIGHT);
    EXPECT_EQ(display.refresh_mhz, 70086);
    EXPECT_EQ(display.cell_height, 16);
}

TEST_F(LauncherSettings, AnUnofferedRateStaysUntilTheItemChanges) {
    // Set behind the item's back. Loading the choices picks 44100 for display but must leave the
    // setting itself at 96000.
    settings.audiorate = 96000;
    load_choices_from_settings();
    show_menu(&launcher_more_menu);
    LauncherItem* rate = find_item(&launcher_more_menu, "Audio sample rate (in Hz)");
    EXPECT_EQ(current_value(rate), "44100");
    press(SDLK_DOWN); // moving over the items changes nothing
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    ASSERT_EQ(launcher_state.selected_item, rate);
    EXPECT_EQ(settings.audiorate, 96000);
    press(SDLK_RIGHT);
    // The step starts from the choice shown, not from the setting: one to the right of 44100 is
    // 48000.
    EXPECT_EQ(settings.audiorate, 48000);
}

} // namespace
