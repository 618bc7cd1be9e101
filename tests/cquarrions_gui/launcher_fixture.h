// Shared fixture of the launcher tests: a scratch working directory, the launcher's 320x240
// picture opened on SDL's dummy driver with a 32-bit desktop, the virtual clock, empty binding
// lists, and the launcher's loops returning as soon as no event is pending, so that a test
// pushes SDL events and runs the loop that is active over them.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gui/launcher_menu.h"
#include "cquarrions_gui/launcher_screens.h"
#include "cquarrions_gui/mapper_screens.h"
#include "episode_data/episode_image.h"
#include "mapper/mapper.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/global_state.h"

class LauncherFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.enter("lumo-launcher"));

        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        set_default_settings();
        settings.fullscreen = false;
        settings.output = OUTPUT_SURFACE;
        derive_display_params();
        startup.launcher_fullscreen = false;
        ASSERT_TRUE(video_startup());
        test_state::use_32bit_desktop();
        ASSERT_TRUE(set_video_mode(-1));
        ASSERT_EQ(engine_screen.bytesPerPixel, 4);
        drain();
        virtual_clock_install(1000);
        remove_joysticks();
        clear_binding_lists();
        input_reset();
        fill_episode_info();
        launcher_state_reset();
        launcher_screens_reset();
        mapper_screens_reset();
        launcher_state.return_when_idle = true;
        timing.timing_present = present_frame;
    }

    void TearDown() override {
        timing.timing_present = present_frame;
        launcher_state_reset();
        launcher_screens_reset();
        mapper_screens_reset();
        remove_joysticks();
        clear_binding_lists();
        virtual_clock_remove();
        test_state::close_display();
        set_default_settings();
        derive_display_params();
        scratch_.leave();
    }

    // ---- Episodes: an executable of the packed v1.31 size is all the launcher looks at.
    static void make_episode(EpisodeId e) {
        const char* dirs[] = {"GAMEDATA/LUMO1", "GAMEDATA/LUMO2", "GAMEDATA/LUMO3"};
        (void)system((std::string("mkdir -p ") + dirs[e]).c_str());
        std::ofstream f(std::string(dirs[e]) + "/" + episode_image.episode_info[e].exe_name,
                        std::ios::binary);
        f << std::string(episode_image.episode_info[e].packed_size, '\0');
    }

    // ---- Events: positions are launcher picture pixels, shown at scale 2 in the window.
    static void drain() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
    static void push_key(int sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = static_cast<SDLKey>(sym);
        push(e);
    }
    static void push_key_up(int sym) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        e.key.keysym.sym = static_cast<SDLKey>(sym);
        push(e);
    }
    static void push_button(int button, bool down, int vx, int vy) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Uint16>(2 * vx);
        e.button.y = static_cast<Uint16>(2 * vy);
        push(e);
    }
    static void push_click(int press_x, int press_y, int release_x, int release_y) {
        push_button(SDL_BUTTON_LEFT, true, press_x, press_y);
        push_button(SDL_BUTTON_LEFT, false, release_x, release_y);
    }
    static void push_click(int vx, int vy) { push_click(vx, vy, vx, vy); }
    static void push_quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
    }
    // Handles every pending event in the loop that is active, as the program would.
    static void drive() {
        if (mapper_screens.grid_active)
            run_grid();
        else
            launcher_loop();
    }
    static void press(int sym) {
        push_key(sym);
        drive();
    }

    // ---- Menus
    // The full-screen modes SDL would list (largest first), laid out as run_launcher does.
    static void use_modes(SDL_Rect** list) {
        build_mode_lists_from(list);
        load_choices_from_settings();
        for (LauncherMenu& m : launcher_video_menus)
            layout_menu(&m);
    }
    static LauncherItem* find_item(const LauncherMenu* menu, const std::string& text) {
        for (LauncherItem* const* p = menu->items; *p; ++p)
            if (text == (*p)->text) return *p;
        ADD_FAILURE() << "no item \"" << text << "\" in \"" << menu->title << "\"";
        return nullptr;
    }
    static std::vector<std::string> item_texts(const LauncherMenu* menu) {
        std::vector<std::string> texts;
        for (LauncherItem* const* p = menu->items; *p; ++p)
            texts.push_back((*p)->text);
        return texts;
    }
    static std::string selected_text() {
        return launcher_state.selected_item ? launcher_state.selected_item->text : "(none)";
    }
    static std::string current_title() {
        return launcher_state.current_menu ? launcher_state.current_menu->title : "(none)";
    }
    static std::string current_value(const LauncherItem* item) { return item->choices[item->choice]; }

    // ---- Picture: the standard colour of a launcher pixel, read back from the output picture.
    static int colour_at(int x, int y) {
        uint32_t v;
        std::memcpy(&v, engine_screen.output_pixels + (size_t(y) * 320 + x) * 4, 4);
        for (int c = 0; c < 16; ++c) {
            uint32_t b;
            std::memcpy(&b, engine_screen.base_colours + c * 4, 4);
            if (b == v) return c;
        }
        return -1;
    }
    // Whether text stands at (x, y) in the EGA 8x14 font and colour: exactly the glyphs' pixels
    // have that colour. Newlines return to x, 14 rows down.
    static ::testing::AssertionResult shows_text(int x, int y, const std::string& text, int colour) {
        const uint8_t* font = font_ega_expanded();
        int cx = x;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                cx = x;
                y += 14;
                continue;
            }
            const uint8_t* glyph = font + size_t(uint8_t(text[i])) * 14 * 8;
            for (int r = 0; r < 14; ++r)
                for (int c = 0; c < 8; ++c) {
                    const bool set = glyph[r * 8 + c] != 0;
                    if ((colour_at(cx + c, y + r) == colour) != set)
                        return ::testing::AssertionFailure()
                               << "character " << i << " ('" << text[i] << "') of \"" << text << "\" at ("
                               << cx << ", " << y << "): pixel (" << c << ", " << r << ") has colour "
                               << colour_at(cx + c, y + r);
                }
            cx += 8;
        }
        return ::testing::AssertionSuccess();
    }
    // The same for the grid's CGA 8x8 texts, in colour 0.
    static ::testing::AssertionResult shows_grid_text(int x, int y, const std::string& text) {
        const uint8_t* font = font_cga_expanded();
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t* glyph = font + size_t(uint8_t(text[i])) * 8 * 8;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    if (glyph[r * 8 + c] && colour_at(x + int(i) * 8 + c, y + r) != 0)
                        return ::testing::AssertionFailure() << "character " << i << " of \"" << text << "\"";
        }
        return ::testing::AssertionSuccess();
    }
    // Every pixel of a picture row has this colour.
    static bool row_has_colour(int y, int colour) {
        for (int x = 0; x < 320; ++x)
            if (colour_at(x, y) != colour) return false;
        return true;
    }

    // ---- Files
    static void write_file(const std::string& name, const std::string& text) {
        std::ofstream f(name, std::ios::binary);
        f << text;
    }
    static std::string read_file(const std::string& name) {
        std::ifstream f(name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static bool file_exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

    ScratchFolder scratch_;
};
