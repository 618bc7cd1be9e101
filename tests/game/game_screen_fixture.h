// A fixture for the game's window screens in a scratch directory: a font whose glyphs can be
// read back from the screen, the keys of the answers as the episode's key table has them, and
// key presses that the waits' event pump delivers at set times of the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/player.h"
#include "game/text_window.h"
#include "game/world_map.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"

namespace game_screen {

// Scan codes of the keys the answers use.
constexpr uint8_t SCAN_1 = 0x02, SCAN_3 = 0x04, SCAN_4 = 0x05, SCAN_9 = 0x0A, SCAN_Y = 0x15, SCAN_N = 0x31,
                  SCAN_T = 0x14, SCAN_X = 0x2D, SCAN_KEY_D = 0x20;

struct KeyEvent {
    uint32_t at_ms;
    uint8_t scan;
    bool down;
};
inline std::vector<KeyEvent> script;
inline size_t script_pos;

// The screen as each key press found it: the drawing page and the last window drawn.
struct Shot {
    std::vector<uint8_t> pixels;
    uint32_t draw_offset;
    TextWindowState window;
};
inline std::vector<Shot> shots;

inline void scripted_pump() {
    while (script_pos < script.size() && script[script_pos].at_ms <= host_ticks()) {
        const KeyEvent& k = script[script_pos++];
        if (k.down)
            shots.push_back({std::vector<uint8_t>(ega_screen.ega_pixels, ega_screen.ega_pixels + EGA_SIZE),
                             ega_screen.draw_offset, text_window});
        input.key_down[k.scan] = k.down;
        if (k.down) input.last_key = uint16_t(k.scan | 0x80);
    }
}
inline void no_present() { ega_screen.screen_dirty = 0; }

inline uint8_t ascii_table[128];
inline uint8_t class_table[256];

class GameScreens : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // Glyph g: its first two pixels spell g, so that a cell reads back as the glyph drawn.
        gfx.font.assign(256 * 64, 0);
        gfx.char_count = 256;
        for (int g = 0; g < 256; g++) {
            uint8_t* p = gfx.font.data() + g * 64;
            for (int i = 0; i < 64; i++)
                p[i] = uint8_t((i * 7) & 15);
            p[0] = g & 15;
            p[1] = uint8_t(g >> 4);
        }
        std::memset(ega_screen.ega_pixels, 0, EGA_SIZE);
        ega_screen.draw_offset = 384 * 32;
        std::memset(ascii_table, 0, sizeof ascii_table);
        for (int d = 1; d <= 9; ++d)
            ascii_table[SCAN_1 + d - 1] = uint8_t('0' + d);
        ascii_table[SCAN_Y] = 'y';
        ascii_table[SCAN_N] = 'n';
        ascii_table[SCAN_T] = 't';
        ascii_table[SCAN_X] = 'x';
        ascii_table[SCAN_KEY_D] = 'd';
        ascii_table[SCAN_ENTER] = 13;
        ascii_table[SCAN_SPACE] = ' ';
        ascii_table[SCAN_ESC] = 27;
        episode_binding.scan_to_ascii = ascii_table;
        for (int c = 'a'; c <= 'z'; c++)
            class_table[c] = 8;
        episode_binding.char_class = class_table;
        set_data_ext(EPISODE_1);
        startup.episode = EPISODE_1;
        for (uint16_t& a : input.joy_axes)
            a = 250;
        script.clear();
        script_pos = 0;
        shots.clear();
        virtual_clock_install(1000);
        timing.timing_present = no_present;
        timing.timing_pump = scripted_pump;
        start_emulated_time(70086);
        at_ms = 1500;
    }
    void TearDown() override {
        virtual_clock_remove();
        timing_reset();
        episode_binding_reset();
        text_window_reset();
        playfield_reset();
        input_reset();
        controls_reset();
        speaker_reset();
        game_state_reset();
        world_map_reset();
        level_state_reset();
        player_state_reset();
        startup.episode = EPISODE_1;
        graphics_reset();
        ScratchDir::TearDown();
    }

    // Presses of 100 ms, 400 ms apart, from 1.5 s on.
    void keys(std::initializer_list<uint8_t> scans) {
        for (uint8_t s : scans) {
            script.push_back({at_ms, s, true});
            script.push_back({at_ms + 100, s, false});
            at_ms += 400;
        }
    }
    // Every press was delivered (the last release may still be to come).
    static bool all_keys_used() {
        for (size_t i = script_pos; i < script.size(); ++i)
            if (script[i].down) return false;
        return true;
    }

    // The glyph whose picture starts at pixel row y of column col of a shot, or -1.
    static int glyph_at(const Shot& s, int col, int y) {
        const uint8_t* cell = s.pixels.data() + s.draw_offset + y * 384 + col * 8;
        for (int g = 0; g < 256; g++) {
            const uint8_t* p = gfx.font.data() + g * 64;
            bool same = true;
            for (int r = 0; r < 8 && same; r++)
                same = std::memcmp(cell + r * 384, p + r * 8, 8) == 0;
            if (same) return g;
        }
        return -1;
    }
    // n cells of text row `row` from column col; highlighted glyphs read as their character,
    // with `highlighted` counting them.
    static std::string row_text(const Shot& s, int col, int row, int n, int* highlighted = nullptr) {
        std::string t;
        for (int i = 0; i < n; i++) {
            const int g = glyph_at(s, col + i, row * 8);
            if (highlighted && g >= 128) ++*highlighted;
            t += g < 0 ? '?' : char(g & 0x7F);
        }
        return t;
    }
    // The first interior row of the window a shot shows, without its trailing blanks and the
    // blinking cursor.
    static std::string first_line(const Shot& s) {
        const TextWindowState& w = s.window;
        std::string t = row_text(s, w.window_left + 1, w.window_top + 1, w.window_right - w.window_left - 1);
        while (!t.empty() && (t.back() == ' ' || (t.back() >= 9 && t.back() <= 13)))
            t.pop_back();
        return t;
    }
    // The first lines of the windows that the key presses answered, in order.
    static std::vector<std::string> prompts() {
        std::vector<std::string> p;
        for (const Shot& s : shots)
            p.push_back(first_line(s));
        return p;
    }

    uint32_t at_ms = 1500;
};

} // namespace game_screen
