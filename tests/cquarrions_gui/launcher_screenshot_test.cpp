// Ctrl+F11 in the launcher's screens, as in the game: the launcher's 320x240 picture is written as
// the next numbered PNG, and neither the menus nor the binding grid see the key.
#include <vector>

#include "cquarrions_gui/launcher_fixture.h"
#include "pc/screenshot.h"
#include "support/png_reader.h"

namespace {

// Compares two readings of the same frame: the colours the launcher shows and the colours decoded
// from the PNG written to disk. The fixture starts the launcher at its main menu, and one test
// then walks through a table of screens, taking a screenshot on each. Menu position and file
// numbering carry over from one case to the next, so the cases depend on their order. Around each
// key press the test saves the menu, item, grid cell and pixels, then checks that none of them
// changed.
class LauncherScreenshot : public LauncherFixture {
protected:
    void SetUp() override {
        LauncherFixture::SetUp();
        screenshot_reset();
        make_episode(EPISODE_1);
        launcher_start();
        use_modes(nullptr);
        show_menu(&launcher_main_menu);
    }
    void TearDown() override {
        screenshot_reset();
        LauncherFixture::TearDown();
    }
    static void push_f11(int mod, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.mod = static_cast<SDLMod>(mod);
        push(e);
    }
    // The launcher picture as the standard colour of each pixel.
    static std::vector<int> launcher_colours() {
        // Row by row from the top left, the order of the decoded PNG, so pixel (x, y) is at y *
        // 320 + x in both lists and they can be compared directly.
        std::vector<int> c;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                c.push_back(colour_at(x, y));
        return c;
    }
    // The standard colour of each pixel of a PNG the program wrote (-1 for other colours).
    static ::testing::AssertionResult png_colours(const std::string& name, std::vector<int>& colours) {
        const std::string text = read_file(name);
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        std::string why;
        if (!test_png::decode_png(std::vector<uint8_t>(text.begin(), text.end()), w, h, rgb, why))
            return ::testing::AssertionFailure() << name << ": " << why;
        if (w != 320 || h != 240) return ::testing::AssertionFailure() << name << " is " << w << "x" << h;
        colours.clear();
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            // -1 is outside the indices 0 to 15, so a pixel that is not exactly a standard colour
            // stays recognisable in the comparison.
            int found = -1;
            for (int c = 0; c < 16; ++c)
                if (rgb[i] == standard_colours[c].r && rgb[i + 1] == standard_colours[c].g &&
                    rgb[i + 2] == standard_colours[c].b)
                    found = c;
            colours.push_back(found);
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(LauncherScreenshot, CtrlF11WritesThePictureOfEachScreenAndNoScreenSeesTheKey) {
    struct Case {
        const char* screen;
        void (*open)();
        const char* file;
    };
    // The numbers in the file names follow the order of the cases; adding or moving one means
    // renumbering those after it and the name checked at the end.
    const Case cases[] = {
        {"main menu", [] {}, "brambleby-lumo-0001.png"},
        {"settings, second item selected",
         [] {
             press(SDLK_DOWN);
             press(SDLK_DOWN);
             press(SDLK_RETURN);
             press(SDLK_DOWN);
         },
         "brambleby-lumo-0002.png"},
        // Settings > Input Mapper > Continue: the grid's own loop.
        {"binding grid",
         [] {
             // Goes back to a known menu, since the previous case left the launcher elsewhere.
             show_menu(&launcher_settings_menu);
             press(SDLK_DOWN);
             press(SDLK_DOWN);
             press(SDLK_RETURN);
             press(SDLK_RETURN);
             // A failure here leaves only the lambda; the loop still goes on with this case.
             ASSERT_TRUE(mapper_screens.grid_active);
             press(SDLK_RIGHT);
         },
         "brambleby-lumo-0003.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.open();
        const LauncherMenu* menu = launcher_state.current_menu;
        const LauncherItem* item = launcher_state.selected_item;
        const GridCell* cell = mapper_screens.selected_cell;
        // Taken before the key is queued, so it serves as the reference for both the file and the
        // screen afterwards.
        const std::vector<int> shown = launcher_colours();

        testing::internal::CaptureStderr();
        push_f11(KMOD_LCTRL, true);
        push_f11(KMOD_LCTRL, false);
        drive();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("Screenshot 320x240 written to ") + c.file), std::string::npos) << log;
        std::vector<int> saved;
        ASSERT_TRUE(png_colours(c.file, saved));
        EXPECT_EQ(saved, shown);
        // The screen is as it was.
        EXPECT_EQ(launcher_state.current_menu, menu);
        EXPECT_EQ(launcher_state.selected_item, item);
        EXPECT_EQ(mapper_screens.selected_cell, cell);
        EXPECT_EQ(launcher_colours(), shown);
    }

    // F11 without Ctrl writes nothing.
    push_f11(0, true);
    // Three files exist by now, so a wrongly taken screenshot would get number 0004.
    drive();
    EXPECT_FALSE(file_exists("brambleby-lumo-0004.png"));
}

} // namespace
