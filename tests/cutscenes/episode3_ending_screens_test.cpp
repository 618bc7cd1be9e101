// Episode 3's ending as its player sees it, headless on the generated sample episode and the
// virtual clock: the world map's ending slot runs the program's own ending, and a watcher looks
// at the shown picture (the visible page through the palette, in the standard colours) at every
// look at the keyboard. It sees the first window, then the closing words, which wait for a key
// (a Return leaves them), then the end text's highlighted first line, which Escape closes; the
// end of the game follows. The end-to-end test plays the game up to the first window.
#include <cstring>
#include <stdexcept>
#include <string>

#include "cutscenes/endings.h"
#include "game/high_scores.h"
#include "game/later_screens.h"
#include "game/replay_fixture.h"
#include "game/title_loop.h"
#include "support/reset_all.h"

namespace {

// True when the shown picture holds text `text` from text cell (col, row), each glyph of the
// episode's font plus `add` (128: the highlighted half). Text columns count from the page's
// left edge, four cells left of the view.
bool shows_text(int col, int row, const std::string& text, int add = 0) {
    const uint8_t* view = ega_screen.ega_pixels + ega_screen.display_start + ega_screen.pel_pan;
    for (size_t i = 0; i < text.size(); ++i) {
        const int x = (col - 4 + int(i)) * 8, y = row * 8;
        const uint8_t* glyph = gfx.font.data() + size_t(uint8_t(text[i]) + add) * 64;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const Rgb& seen = standard_colours[ega_screen.palette_regs[view[(y + r) * 384 + x + c] & 15]];
                const Rgb& drawn = standard_colours[glyph[r * 8 + c] & 15];
                if (seen.r != drawn.r || seen.g != drawn.g || seen.b != drawn.b) return false;
            }
    }
    return true;
}

// What the watcher has seen, in order; each stage waits for its screen.
enum Stage { FIRST_WINDOW, CLOSING_WORDS, KEY_WAIT, END_TEXT, LEFT };
struct Watcher {
    Stage stage = FIRST_WINDOW;
    uint32_t began_ms = 0, seen_ms[LEFT + 1] = {};
    uint32_t press_at = UINT32_MAX, release_at = UINT32_MAX;
    uint8_t key = 0;
    int escapes = 0;
    bool end_text_before_key = false;
} watcher;

// How long the watcher waits for each screen, as the end-to-end test did (virtual time).
constexpr uint32_t FIRST_WINDOW_MS = 30000, CLOSING_WORDS_MS = 90000, END_TEXT_MS = 20000;
// The closing words are left standing this long before the key, to see that they wait for one.
constexpr uint32_t KEY_WAIT_MS = 3000;

void press(uint8_t scan, uint32_t at) {
    watcher.key = scan;
    watcher.press_at = at;
    watcher.release_at = at + 150;
}

void watch() {
    const uint32_t now = host_ticks();
    if (now >= watcher.press_at) {
        input.key_down[watcher.key] = 1;
        input.last_key = uint16_t(watcher.key | 0x80);
        watcher.press_at = UINT32_MAX;
    }
    if (now >= watcher.release_at) {
        input.key_down[watcher.key] = 0;
        watcher.release_at = UINT32_MAX;
    }
    const uint32_t since = now - watcher.seen_ms[watcher.stage > 0 ? watcher.stage - 1 : 0];
    switch (watcher.stage) {
    case FIRST_WINDOW:
        if (shows_text(5, 19, "Both beacons are lit!")) {
            watcher.seen_ms[FIRST_WINDOW] = now;
            watcher.stage = CLOSING_WORDS;
        } else if (now - watcher.began_ms > FIRST_WINDOW_MS) {
            throw std::runtime_error("no first window");
        }
        break;
    case CLOSING_WORDS:
        if (shows_text(19, 21, "Home, at") && shows_text(19, 22, "last!")) {
            watcher.seen_ms[CLOSING_WORDS] = now;
            watcher.stage = KEY_WAIT;
        } else if (since > CLOSING_WORDS_MS) {
            throw std::runtime_error("no closing words");
        }
        break;
    case KEY_WAIT:
        // Nothing moves on without a key; then a Return leaves the key wait.
        if (shows_text(5, 1, "WELL DONE!", 128)) watcher.end_text_before_key = true;
        if (!(shows_text(19, 21, "Home, at") && shows_text(19, 22, "last!")))
            throw std::runtime_error("the closing words went without a key");
        if (since >= KEY_WAIT_MS && watcher.press_at == UINT32_MAX && watcher.release_at == UINT32_MAX) {
            press(SCAN_ENTER, now);
            watcher.seen_ms[KEY_WAIT] = now;
            watcher.stage = END_TEXT;
        }
        break;
    case END_TEXT:
        if (shows_text(5, 1, "WELL DONE!", 128)) {
            watcher.seen_ms[END_TEXT] = now;
            watcher.stage = LEFT;
        } else if (since > END_TEXT_MS) {
            throw std::runtime_error("no end text after the key");
        }
        break;
    case LEFT:
        // The text shows while the end sound plays, before the viewer takes keys: Escape every
        // two seconds while it stays.
        if (shows_text(5, 1, "WELL DONE!", 128) && watcher.press_at == UINT32_MAX &&
            watcher.release_at == UINT32_MAX &&
            now - watcher.seen_ms[END_TEXT] >= uint32_t(watcher.escapes) * 2000) {
            if (watcher.escapes == 10) throw std::runtime_error("Escape does not close the end text");
            ++watcher.escapes;
            press(SCAN_ESC, now);
        }
        break;
    }
}

// The end of the game after the ending: any key moves it on.
void press_keys_pump() {
    input.last_key = uint16_t(SCAN_ENTER | 0x80);
    if (host_ticks() - watcher.seen_ms[LEFT] > 10 * 60 * 1000)
        throw std::runtime_error("the end of the game does not end");
}

class Episode3EndingScreens : public ReplayFixture {
protected:
    void SetUp() override {
        ReplayFixture::SetUp();
        settings.compat_demomode = false; // as the program runs a game
        ASSERT_NO_FATAL_FAILURE(boot(EPISODE_3));
        load_episode_texts();
        reset_new_game();
        load_high_scores();
        watcher = Watcher{};
        watcher.began_ms = host_ticks();
        timing.timing_pump = watch;
    }
    void TearDown() override {
        ReplayFixture::TearDown();
        test_state::reset_all_modules(); // the ending, its viewer, the high scores, the keys
    }
};

TEST_F(Episode3EndingScreens, FirstWindowClosingWordsKeyWaitAndEndTextLeftWithEscape) {
    ASSERT_EQ(episode_binding.ep_ending, ep_ending_3) << "the world map's ending slot";
    ASSERT_NO_THROW(episode_binding.ep_ending());
    // The ending returned once Escape closed its end text, after every screen in order.
    EXPECT_EQ(watcher.stage, LEFT);
    EXPECT_FALSE(watcher.end_text_before_key) << "the end text came before the key";
    EXPECT_GE(watcher.escapes, 1);
    watcher.seen_ms[LEFT] = host_ticks();
    EXPECT_TRUE(shows_text(5, 1, "WELL DONE!", 128)) << "the end text stays until the end of the game draws";
    // The world map's end of the game follows and draws over the end text.
    timing.timing_pump = press_keys_pump;
    ASSERT_NO_THROW(end_of_game());
    EXPECT_FALSE(shows_text(5, 1, "WELL DONE!", 128));
}

} // namespace
