// Screenshots: the PNG writer, the picture taken from each video mode, and Ctrl+F11 through the
// event pump.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/png_format.h"
#include "mapper/mapper.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/screenshot.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/global_state.h"
#include "support/png_reader.h"

namespace {

using test_png::decode_png;

// Each picture goes through encode_png_rgb and back through decode_png, and must return byte for
// byte with its size.
TEST(PngFormat, PicturesOfEverySizeDecodeToTheirPixels) {
    // 1x1, a row pair, the EGA picture (several stored blocks), the text screen.
    const int sizes[][2] = {{1, 1}, {3, 2}, {320, 200}, {720, 400}, {16384, 2}};
    for (const auto& s : sizes) {
        // The casts come before the multiplication, so the byte count is worked out in size_t;
        // 16384x2 gives 98304 bytes.
        std::vector<uint8_t> rgb(size_t(s[0]) * size_t(s[1]) * 3);
        // i / 3 is the pixel index, so neighbouring pixels and the channels within one differ:
        // pixel 0 is 0, 7, 14 and pixel 1 is 22, 29, 36. Swapped channels or shifted rows would
        // show.
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(i * 7 + i / 3);
        const std::vector<uint8_t> png = encode_png_rgb(rgb.data(), rgb.size(), s[0], s[1]);
        int w = 0, h = 0;
        std::vector<uint8_t> back;
        std::string why;
        ASSERT_TRUE(decode_png(png, w, h, back, why)) << s[0] << "x" << s[1] << ": " << why;
        EXPECT_EQ(w, s[0]);
        EXPECT_EQ(h, s[1]);
        EXPECT_EQ(back, rgb) << s[0] << "x" << s[1];
    }
}

TEST(PngFormat, RgbaPicturesKeepTheirAlpha) {
    std::vector<uint8_t> rgba(128 * 128 * 4);
    // Alpha alternates between 0 on even pixels and 255 on odd ones (i = 7 belongs to pixel 1).
    // The colour bytes are filled in either way, so the comparison also requires fully transparent
    // pixels to keep their colour.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i % 4 == 3 ? (i / 4 % 2) * 255 : i * 5);
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    std::string why;
    ASSERT_TRUE(decode_png(encode_png_rgba(rgba.data(), rgba.size(), 128, 128), w, h, back, why, 4)) << why;
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
    EXPECT_EQ(back, rgba);
    // One byte short of 128 x 128 x 4 is refused with an empty result.
    EXPECT_TRUE(encode_png_rgba(rgba.data(), rgba.size() - 1, 128, 128).empty());
}

TEST(PngFormat, RefusesEmptyHugeOrShortPictures) {
    std::vector<uint8_t> rgb(300);
    // 300 bytes hold exactly 10x10. A zero side needs no bytes at all, so checking only for enough
    // data would let it through; 10x11 needs 330, and the last two need far more.
    struct Case {
        int w, h;
        size_t size;
    } cases[] = {{0, 10, 300},  {10, 0, 300},     {-1, 10, 300},
                 {10, 11, 300}, {100000, 1, 300}, {20000, 20000, 300}};
    for (const Case& c : cases)
        EXPECT_TRUE(encode_png_rgb(rgb.data(), c.size, c.w, c.h).empty()) << c.w << "x" << c.h;
    EXPECT_TRUE(encode_png_rgb(nullptr, 0, 1, 1).empty());
}

// Fixture for tests that run in a scratch folder with a windowed surface display and a virtual
// clock. Modules with global state are reset both before and after each test, so numbering, key
// state and mappings do not carry over.
class Screenshot : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.enter("lumo-shot"));
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Defaults go in first so that they cannot replace the overrides below; the overrides must
        // be complete before the display parameters are derived and video starts.
        set_default_settings();
        settings.fullscreen = false;
        settings.output = OUTPUT_SURFACE;
        settings.scaletype = SCALE_BOXED;
        settings.vsync = false;
        derive_display_params();
        startup.launcher_fullscreen = false;
        ASSERT_TRUE(video_startup());
        test_state::use_32bit_desktop();
        virtual_clock_install(1000);
        mapper_reset();
        input_reset();
        screenshot_reset();
    }
    // googletest calls this even when an ASSERT in SetUp failed, so the resets may meet a display
    // that was never opened.
    void TearDown() override {
        screenshot_reset();
        mapper_reset();
        input_reset();
        ega_reset();
        host_clock_reset();
        test_state::close_display();
        settings_reset();
        scratch_.leave();
    }

    // A missing file reads as an empty vector, which then fails the caller's comparison or
    // decoding.
    static std::vector<uint8_t> read_file(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Only queues the event; nothing reacts until the test calls pump_events. A failed ASSERT here
    // leaves this helper, not the calling test.
    static void push_key(int sym, int mod, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = static_cast<SDLKey>(sym);
        e.key.keysym.mod = static_cast<SDLMod>(mod);
        ASSERT_EQ(SDL_PushEvent(&e), 0);
    }
    // Three bytes per pixel, rows without padding: with width 320, pixel (5, 7) is at (7 * 320 +
    // 5) * 3 = 6735. Coordinates are not checked.
    static const uint8_t* rgb_at(const std::vector<uint8_t>& rgb, int width, int x, int y) {
        return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
    }
    static void expect_colour(const uint8_t* px, int colour, const char* where) {
        const Rgb& c = standard_colours[colour];
        EXPECT_TRUE(px[0] == c.r && px[1] == c.g && px[2] == c.b)
            << where << ": got " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]) << " want colour "
            << colour;
    }

    ScratchFolder scratch_;
};

TEST_F(Screenshot, GraphicsPictureIsTheVisibleWindowThroughThePalette) {
    ASSERT_TRUE(set_video_mode(0xD));
    // The visible window starts 10 rows and 3 pixels in; colour numbers go through a palette
    // that swaps 1 and 2.
    for (uint32_t i = 0; i < EGA_SIZE; ++i)
        ega_screen.ega_pixels[i] = uint8_t((i % EGA_WIDTH + i / EGA_WIDTH) % 16);
    // Memory holds one byte per pixel, so ten rows are 10 * EGA_WIDTH.
    ega_screen.display_start = 10 * EGA_WIDTH;
    ega_screen.pel_pan = 3;
    ega_screen.palette_regs[1] = 2;
    ega_screen.palette_regs[2] = 1;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(capture_emulated_picture(rgb, w, h));
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 200);
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 5) {
            // Memory colour is (column + row) % 16, and the window adds 3 columns and 10 rows.
            // Picture pixel (5, 0) is 18 % 16 = 2, which the palette turns into 1.
            int colour = (x + 3 + y + 10) % 16;
            colour = colour == 1 ? 2 : colour == 2 ? 1 : colour;
            expect_colour(rgb_at(rgb, w, x, y), colour, "graphics");
        }
}

TEST_F(Screenshot, GraphicsWindowNearTheEndOfMemoryReadsNothingBeyondIt) {
    ASSERT_TRUE(set_video_mode(0xD));
    std::memset(ega_screen.ega_pixels, 4, EGA_SIZE);
    // Exactly 100 rows remain after the start, so picture row 99 is the last one backed by memory.
    // All memory holds 4, so a read that wrapped to the beginning would show 4 in row 100, not 0.
    ega_screen.display_start = EGA_SIZE - 100 * EGA_WIDTH;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(capture_emulated_picture(rgb, w, h));
    expect_colour(rgb_at(rgb, w, 0, 99), 4, "last row of memory");
    expect_colour(rgb_at(rgb, w, 0, 100), 0, "past the end");
}

TEST_F(Screenshot, TextScreenIsTheRenderedCells) {
    ASSERT_TRUE(set_video_mode(3));
    uint8_t cells[4000];
    for (int i = 0; i < 2000; ++i) {
        cells[i * 2] = ' ';
        cells[i * 2 + 1] = 0x17; // grey on blue
    }
    cells[0] = 0xDB; // a full block, yellow on blue, in the first cell
    cells[1] = 0x1E;
    show_text_screen(cells);
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(capture_emulated_picture(rgb, w, h));
    ASSERT_EQ(w, display.text_width);
    ASSERT_EQ(h, display.text_height);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 400);
    // Cells are 720 / 80 = 9 pixels wide and 400 / 25 = 16 high. (3, 5) is in the first cell,
    // (100, 100) in column 11 of row 6, and (719, 399) in the last cell.
    expect_colour(rgb_at(rgb, w, 3, 5), 14, "inside the block");
    expect_colour(rgb_at(rgb, w, 100, 100), 1, "a blank cell");
    expect_colour(rgb_at(rgb, w, 719, 399), 1, "the last pixel");
}

TEST_F(Screenshot, NoPictureBeforeAVideoModeOpens) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    // SetUp has started video, but without set_video_mode there is still nothing to capture.
    EXPECT_FALSE(capture_emulated_picture(rgb, w, h));
}

TEST_F(Screenshot, CtrlF11WritesNumberedFilesAndTheGameNeverSeesTheKey) {
    ASSERT_TRUE(set_video_mode(0xD));
    // SetUp cleared the mapper. F11 needs its normal mapping here, or the checks that the game
    // missed the key would prove nothing.
    default_mapping();
    std::memset(ega_screen.ega_pixels, 5, EGA_SIZE);
    // A file of that name already there is kept and skipped.
    { std::ofstream("brambleby-lumo-0001.png") << "mine"; }
    constexpr uint8_t SCAN_F11 = 87;

    testing::internal::CaptureStderr();
    // Press and release arrive in one pump and should give one file, 0002; the right Ctrl press
    // then gives 0003.
    push_key(SDLK_F11, KMOD_LCTRL, true);
    push_key(SDLK_F11, KMOD_LCTRL, false);
    pump_events();
    push_key(SDLK_F11, KMOD_RCTRL, true);
    pump_events();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(input.key_down[SCAN_F11], 0);
    EXPECT_EQ(input.last_key, 0);
    EXPECT_NE(log.find("brambleby-lumo-0002.png"), std::string::npos) << log;
    EXPECT_NE(log.find("brambleby-lumo-0003.png"), std::string::npos) << log;
    EXPECT_EQ(read_file("brambleby-lumo-0001.png"), std::vector<uint8_t>({'m', 'i', 'n', 'e'}));

    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    std::string why;
    ASSERT_TRUE(decode_png(read_file("brambleby-lumo-0002.png"), w, h, rgb, why)) << why;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    expect_colour(rgb_at(rgb, w, 160, 100), 5, "the picture");

    // F11 alone (and with Alt) is the game's key as before.
    push_key(SDLK_F11, KMOD_LALT, true);
    pump_events();
    EXPECT_EQ(input.key_down[SCAN_F11], 1);
    // The code is stored with its top bit set, even for a press: 87 | 0x80 = 215.
    EXPECT_EQ(input.last_key, SCAN_F11 | 0x80);
    // 0004 would exist if Alt+F11, or the earlier key release, had also taken a picture.
    FILE* f = std::fopen("brambleby-lumo-0004.png", "rb");
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
}

} // namespace
