// Video modes and presentation through SDL's dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_internal.h"
#include "pc/console.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "startup/host.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

// The dummy driver reports an 8-bit desktop; most tests present on a 32-bit one, as a
// desktop today has, so that pixels can be compared with the standard colours.
void use_desktop_depth(int bits) { engine_screen.desktopDepth = bits; }

class VideoTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        set_default_settings();
        settings.fullscreen = false;
        settings.output = OUTPUT_SURFACE;
        settings.scaletype = SCALE_BOXED;
        settings.vsync = false;
        derive_display_params();
        startup.launcher_fullscreen = false;
        ASSERT_TRUE(video_startup());
        engine_screen.desktopSize = {1920, 1080};
        use_desktop_depth(32);
    }
    void TearDown() override {
        virtual_clock_remove();
        test_state::close_display();
    }

    // The window pixel at (x, y) of the open screen surface.
    static Uint32 screen_pixel(int x, int y) {
        SDL_Surface* s = engine_screen.screenSurface;
        return *reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    }
    static Uint32 standard(int colour) {
        const Rgb& c = standard_colours[colour];
        return SDL_MapRGB(engine_screen.screenSurface->format, c.r, c.g, c.b);
    }
};

// Logs are written to standard error; these tests read them back.
class LogCapture {
public:
    LogCapture() { testing::internal::CaptureStderr(); }
    std::string text() { return testing::internal::GetCapturedStderr(); }
};

TEST_F(VideoTest, TextThenGraphicsModeOpensSurfacesOfThePictureSize) {
    ASSERT_TRUE(set_video_mode(3));
    EXPECT_EQ(ega_screen.vidMode, 3);
    ASSERT_NE(engine_screen.screenSurface, nullptr);
    EXPECT_EQ(engine_screen.screenSurface->w, 736);
    EXPECT_EQ(engine_screen.screenSurface->h, 414);
    ASSERT_NE(engine_screen.secondarySurface, nullptr);
    EXPECT_EQ(engine_screen.secondarySurface->w, 720);
    EXPECT_EQ(engine_screen.secondarySurface->h, 400);
    EXPECT_EQ(engine_screen.secondarySurface->pixels, engine_screen.output_pixels);
    EXPECT_EQ(engine_screen.bytesPerPixel, 4);
    char caption[64] = "";
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    if (title) std::strncpy(caption, title, sizeof caption - 1);
    EXPECT_STREQ(caption, "Brambleby Lumo");

    ASSERT_TRUE(set_video_mode(0xD));
    EXPECT_EQ(ega_screen.vidMode, 0xD);
    EXPECT_EQ(engine_screen.screenSurface->w, 672);
    EXPECT_EQ(engine_screen.screenSurface->h, 414);
    // The window surface spans the whole 384-pixel rows of ega_pixels.
    EXPECT_EQ(engine_screen.secondarySurface->w, 384);
    EXPECT_EQ(engine_screen.secondarySurface->h, 200);
    EXPECT_EQ(engine_screen.secondarySurface->pitch, 384 * 4);
    present_frame();
    EXPECT_EQ(ega_screen.screen_dirty, 0);
}

TEST_F(VideoTest, GraphicsPictureIsScaledIntoTheBorder) {
    ASSERT_TRUE(set_video_mode(0xD));
    // Colour c + 1 in column c of the visible picture's first row; colour 9 everywhere else.
    std::memset(ega_screen.ega_pixels, 9, 384 * 200);
    for (int c = 0; c < 14; c++)
        ega_screen.ega_pixels[c] = static_cast<uint8_t>(c + 1);
    update_region(0, 384, 200);
    ega_screen.border_colour = 4;
    fill_border();
    present_frame();

    const SDL_Rect image = engine_screen.dims.imageRect; // (16, 7, 640, 400)
    for (int c = 0; c < 14; c++) {
        SCOPED_TRACE(c);
        for (int dy = 0; dy < 2; dy++)
            for (int dx = 0; dx < 2; dx++)
                EXPECT_EQ(screen_pixel(image.x + 2 * c + dx, image.y + dy), standard(c + 1));
    }
    EXPECT_EQ(screen_pixel(image.x + 639, image.y + 399), standard(9));
    // Border around the picture.
    EXPECT_EQ(screen_pixel(0, 0), standard(4));
    EXPECT_EQ(screen_pixel(image.x - 1, image.y), standard(4));
    EXPECT_EQ(screen_pixel(image.x + 640, image.y + 399), standard(4));
    EXPECT_EQ(screen_pixel(671, 413), standard(4));
}

TEST_F(VideoTest, WindowSurfaceFollowsTheDisplayStart) {
    settings.scalefactor = 1; // the picture is blitted, not stretched
    ASSERT_TRUE(set_video_mode(0xD));
    for (int row = 0; row < 220; row++)
        std::memset(ega_screen.ega_pixels + row * 384, row % 16, 384);
    update_region(0, 384, 220);
    const SDL_Rect image = engine_screen.dims.imageRect;
    EXPECT_EQ(image.w, 320);
    EXPECT_EQ(image.h, 200);

    ega_screen.display_start = 384 * 10;
    ega_screen.pel_pan = 3;
    rebuild_window_surface();
    present_frame();
    EXPECT_EQ(screen_pixel(image.x, image.y), standard(10));
    EXPECT_EQ(screen_pixel(image.x + 319, image.y + 199), standard(209 % 16));
}

TEST_F(VideoTest, TextModeBlinkAndCursorFollowTheRefresh) {
    virtual_clock_install(0);
    ASSERT_TRUE(set_video_mode(3));
    // A blinking white-on-blue "A" at column 10 of row 0; the cursor on row 2.
    text_console.text_cells[20] = 'A';
    text_console.text_cells[21] = 0x9F;
    text_console.cursor_col = 0;
    text_console.cursor_row = 2;
    update_text_cells(0, 0, 80, 25);
    const SDL_Rect image = engine_screen.dims.imageRect; // (8, 7, 720, 400)
    auto cell_has = [&](int col, int row, Uint32 colour) {
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 9; x++)
                if (screen_pixel(image.x + col * 9 + x, image.y + row * 16 + y) == colour) return true;
        return false;
    };
    auto cursor_shown = [&] { return screen_pixel(image.x + 4, image.y + 2 * 16 + 13) == standard(7); };
    // A pixel of the bottom-right cell, changed behind the renderer's back to a new value each
    // time: it reaches the window only when a frame is presented.
    uint32_t marker = 0x00100000;
    auto mark = [&] { reinterpret_cast<uint32_t*>(engine_screen.output_pixels)[399 * 720 + 719] = ++marker; };
    auto presented = [&] { return screen_pixel(image.x + 719, image.y + 399) == marker; };

    // At vga's 70.086 Hz the cursor changes phase every 8 frames (114.1 ms) and blinking
    // characters every 16 frames (228.3 ms).
    struct Step {
        uint32_t ms;
        bool presents;
        bool glyph_shown;
        bool cursor;
    };
    const Step steps[] = {
        {0, true, false, false},   {50, false, false, false}, {114, false, false, false},
        {115, true, false, true},  {228, false, false, true}, {229, true, true, false},
        {342, false, true, false}, {343, true, true, true},   {457, true, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.ms << " ms");
        virtual_clock_advance(s.ms - host_ticks());
        mark();
        present_frame();
        EXPECT_EQ(presented(), s.presents);
        EXPECT_EQ(ega_screen.screen_dirty, 0);
        if (s.presents) {
            EXPECT_EQ(cell_has(10, 0, standard(15)), s.glyph_shown);
            EXPECT_TRUE(cell_has(10, 0, standard(1)));
            EXPECT_EQ(cursor_shown(), s.cursor);
        }
    }
    // Something drawn is presented at once, whatever the phases.
    mark();
    ega_screen.screen_dirty = 1;
    present_frame();
    EXPECT_TRUE(presented());
}

TEST_F(VideoTest, OverlayHoldsTheScaledPictureInsideItsBorder) {
    settings.output = OUTPUT_OVERLAY;
    ASSERT_TRUE(set_video_mode(0xD));
    SDL_Overlay* o = overlay_output.overlay;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->w, 2 * 672);
    EXPECT_EQ(o->h, 414);
    EXPECT_EQ(engine_screen.secondarySurface, nullptr);

    std::memset(ega_screen.ega_pixels, 2, 384 * 200);
    ega_screen.ega_pixels[0] = 14;
    ega_screen.ega_pixels[319 + 199 * 384] = 15;
    update_region(0, 384, 200);
    ega_screen.border_colour = 1;
    fill_border();
    present_frame();
    EXPECT_EQ(ega_screen.screen_dirty, 0);

    ASSERT_EQ(SDL_LockYUVOverlay(o), 0);
    auto group = [&](int x, int y) {
        uint32_t g;
        std::memcpy(&g, o->pixels[0] + y * o->pitches[0] + x * 4, 4);
        return g;
    };
    auto colour = [&](int c) {
        uint32_t g;
        std::memcpy(&g, engine_screen.base_colours + c * 4, 4);
        return g;
    };
    const SDL_Rect sc = engine_screen.dims.scaledClientRect; // (16, 7, 640, 400)
    EXPECT_EQ(group(sc.x, sc.y), colour(14));
    EXPECT_EQ(group(sc.x + 1, sc.y + 1), colour(14));
    EXPECT_EQ(group(sc.x + 2, sc.y), colour(2));
    EXPECT_EQ(group(sc.x + 639, sc.y + 399), colour(15));
    EXPECT_EQ(group(sc.x - 1, sc.y), colour(1));
    EXPECT_EQ(group(sc.x, sc.y - 1), colour(1));
    EXPECT_EQ(group(sc.x + 640, sc.y + 399), colour(1));
    EXPECT_EQ(group(671, 413), colour(1));
    SDL_UnlockYUVOverlay(o);
}

// sdl12-compat shows a displayed overlay only at the next flip and never returns from freeing
// one that still waits for it: a mode switch right after a presentation must not hang.
TEST_F(VideoTest, OverlayPresentedJustBeforeAModeSwitchIsFreed) {
    settings.output = OUTPUT_OVERLAY;
    for (int mode : {0xD, 3, 0xD, -1}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        ASSERT_TRUE(set_video_mode(mode));
        if (mode == -1) break; // the launcher picture is always a software surface
        ASSERT_NE(overlay_output.overlay, nullptr);
        ega_screen.screen_dirty = 1;
        present_frame();
    }
    EXPECT_EQ(overlay_output.overlay, nullptr);
}

// An overlay whose rows are longer than the picture's: the picture and border land in each
// row's own place and the padding at the end of the rows is never written.
TEST_F(VideoTest, PaddedOverlayRowsAreHonoured) {
    settings.output = OUTPUT_OVERLAY;
    ASSERT_TRUE(set_video_mode(0xD));
    SDL_FreeYUVOverlay(overlay_output.overlay);
    overlay_output.overlay =
        SDL_CreateYUVOverlay(2 * 672 + 8, 414, SDL_UYVY_OVERLAY, engine_screen.screenSurface);
    SDL_Overlay* o = overlay_output.overlay;
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->pitches[0], 4 * 672 + 16);
    ASSERT_TRUE(overlay_layout_ready());
    ASSERT_EQ(SDL_LockYUVOverlay(o), 0);
    std::memset(o->pixels[0], 0xEE, static_cast<size_t>(o->pitches[0]) * o->h);
    SDL_UnlockYUVOverlay(o);

    std::memset(ega_screen.ega_pixels, 2, 384 * 200);
    ega_screen.ega_pixels[319 + 199 * 384] = 15;
    update_region(0, 384, 200);
    ega_screen.border_colour = 1;
    fill_border();
    present_frame();

    ASSERT_EQ(SDL_LockYUVOverlay(o), 0);
    auto group = [&](int x, int y) {
        uint32_t g;
        std::memcpy(&g, o->pixels[0] + y * o->pitches[0] + x * 4, 4);
        return g;
    };
    auto colour = [&](int c) {
        uint32_t g;
        std::memcpy(&g, engine_screen.base_colours + c * 4, 4);
        return g;
    };
    EXPECT_EQ(group(0, 0), colour(1));
    EXPECT_EQ(group(16, 7), colour(2));
    EXPECT_EQ(group(16 + 639, 7 + 399), colour(15));
    EXPECT_EQ(group(16 + 640, 7 + 399), colour(1));
    EXPECT_EQ(group(671, 413), colour(1));
    for (int y = 0; y < 414; y++)
        for (int x = 672; x < 676; x++)
            ASSERT_EQ(group(x, y), 0xEEEEEEEEu) << x << "," << y;
    SDL_UnlockYUVOverlay(o);
}

TEST_F(VideoTest, FailingOverlayLeavesAWorkingSurface) {
    if (host_sdl_is_compat())
        GTEST_SKIP() << "sdl12-compat makes a YUV overlay on a screen of any depth, so no overlay fails "
                        "here; this test needs classic SDL 1.2, which refuses one on an 8-bit screen";
    use_desktop_depth(8); // SDL cannot show YUV data on an 8-bit screen
    settings.output = OUTPUT_OVERLAY;
    settings.scalefactor = 1; // blitted: the window's palette must carry the values over
    LogCapture log;
    bool ok = set_video_mode(0xD);
    std::string text = log.text();
    ASSERT_TRUE(ok);
    EXPECT_NE(text.find("Error: Couldn't create screen overlay: "), std::string::npos) << text;
    EXPECT_NE(text.find("\nReverting to software surface.\n"), std::string::npos) << text;
    EXPECT_EQ(overlay_output.overlay, nullptr);
    EXPECT_EQ(engine_screen.active.output, OUTPUT_SURFACE);
    EXPECT_EQ(settings.output, OUTPUT_OVERLAY); // the setting itself is kept
    ASSERT_NE(engine_screen.secondarySurface, nullptr);
    EXPECT_EQ(engine_screen.bytesPerPixel, 1);

    // The 8-bit window shows the picture through the screen's palette.
    std::memset(ega_screen.ega_pixels, 12, 384 * 200);
    update_region(0, 384, 200);
    present_frame();
    SDL_Surface* s = engine_screen.screenSurface;
    const SDL_Rect image = engine_screen.dims.imageRect;
    uint8_t shown = static_cast<uint8_t*>(s->pixels)[image.y * s->pitch + image.x];
    const Rgb& red = standard_colours[12];
    EXPECT_EQ(shown, SDL_MapRGB(s->format, red.r, red.g, red.b));
}

TEST_F(VideoTest, OpenGlOutputFallsBackToTheSurface) {
    settings.output = OUTPUT_OPENGL;
    LogCapture log;
    bool ok = set_video_mode(3);
    std::string text = log.text();
    ASSERT_TRUE(ok);
    EXPECT_NE(text.find("Reverting to software surface.\n"), std::string::npos) << text;
    EXPECT_EQ(engine_screen.active.output, OUTPUT_SURFACE);
    EXPECT_FALSE(engine_screen.screenSurface->flags & SDL_OPENGL);
    EXPECT_NE(engine_screen.secondarySurface, nullptr);
}

// When SDL_SetVideoMode fails after another mode had been opened, SDL has freed the pixel
// format its video information points at; the fall-back to the surface opens at the desktop
// depth read at start-up (the dummy driver's 8 bits), never through that pointer.
TEST_F(VideoTest, FallBackAfterAFailedModeOpensAtTheDesktopDepth) {
    ASSERT_TRUE(video_startup()); // the driver's own desktop, kept as it reports it
    const int desktop_depth = engine_screen.desktopDepth;
    // Classic SDL's dummy driver reports 8 bits; sdl12-compat's reports the depth of SDL2's.
    if (!host_sdl_is_compat()) {
        EXPECT_EQ(desktop_depth, 8);
    }
    engine_screen.desktopSize = {1920, 1080};
    ASSERT_TRUE(set_video_mode(3));
    settings.output = OUTPUT_OPENGL; // the dummy driver has no OpenGL: the mode fails
    LogCapture log;
    bool ok = init_video();
    std::string text = log.text();
    ASSERT_TRUE(ok) << text;
    EXPECT_NE(text.find("Error: Couldn't set video mode: "), std::string::npos) << text;
    EXPECT_NE(text.find("\nReverting to software surface.\n"), std::string::npos) << text;
    EXPECT_EQ(engine_screen.active.output, OUTPUT_SURFACE);
    EXPECT_EQ(engine_screen.screenSurface->format->BitsPerPixel, desktop_depth);
    EXPECT_EQ(engine_screen.bytesPerPixel, desktop_depth / 8);
}

TEST_F(VideoTest, LauncherAlwaysOpensASoftwareSurface) {
    settings.output = OUTPUT_OPENGL;
    settings.fullscreen = true;
    settings.scalefactor = 4;
    LogCapture log;
    bool ok = set_video_mode(-1);
    std::string text = log.text();
    ASSERT_TRUE(ok);
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_EQ(engine_screen.screenSurface->w, 640);
    EXPECT_EQ(engine_screen.screenSurface->h, 480);
    EXPECT_FALSE(engine_screen.screenSurface->flags & SDL_FULLSCREEN);
    EXPECT_EQ(engine_screen.dims.pitch, 320);
    EXPECT_FALSE(input.mouse_grabbed);
}

TEST_F(VideoTest, SwitchBetweenTextAndGraphicsKeepsTheActiveSettings) {
    ASSERT_TRUE(set_video_mode(0xD));
    settings.scaletype = SCALE_FILL;
    settings.output = OUTPUT_OVERLAY;
    ASSERT_TRUE(set_video_mode(3));
    EXPECT_EQ(engine_screen.active.scaletype, SCALE_BOXED);
    EXPECT_EQ(engine_screen.active.output, OUTPUT_SURFACE);
    EXPECT_EQ(engine_screen.screenSurface->w, 736);
    // Leaving the launcher re-reads everything.
    ASSERT_TRUE(set_video_mode(-1));
    ASSERT_TRUE(set_video_mode(0xD));
    EXPECT_EQ(engine_screen.active.scaletype, SCALE_FILL);
    EXPECT_EQ(engine_screen.active.output, OUTPUT_OVERLAY);
    EXPECT_NE(overlay_output.overlay, nullptr);
}

TEST_F(VideoTest, MouseIsGrabbedOnlyInAFullScreenGame) {
    struct Case {
        int mode;
        bool fullscreen;
        bool autolock;
        bool grabbed;
    };
    const Case cases[] = {
        {0xD, true, true, true},   {3, true, true, true},   {0xD, false, true, false},
        {0xD, true, false, false}, {-1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " fullscreen " << c.fullscreen);
        settings.fullscreen = c.fullscreen;
        settings.autolock = c.autolock;
        startup.launcher_fullscreen = c.fullscreen;
        set_mouse_grab(!c.grabbed);
        ega_screen.vidMode = static_cast<int16_t>(c.mode);
        ASSERT_TRUE(init_video());
        EXPECT_EQ(input.mouse_grabbed, c.grabbed);
    }
    set_mouse_grab(false);
}

// A fill window one pixel high or wide leaves the picture without a pixel of its own: the
// frame shows only the border, and nothing divides by the empty picture's size (SDL's stretch
// does, and so does its overlay display). The same for a full-screen mode one pixel wide, where
// the letterbox leaves no row at all. Each case runs in a child process, so a crash fails its
// row alone.
TEST_F(VideoTest, EmptyPictureRectanglesShowTheBorderOnly) {
    struct Case {
        int output;
        bool fullscreen;
        int scaletype;
        Resolution size; // windowres, or fullres in full screen
    };
    const Case cases[] = {
        {OUTPUT_SURFACE, false, SCALE_FILL, {800, 1}},  {OUTPUT_SURFACE, false, SCALE_FILL, {1, 600}},
        {OUTPUT_SURFACE, false, SCALE_FILL, {1, 1}},    {OUTPUT_OVERLAY, false, SCALE_FILL, {800, 1}},
        {OUTPUT_OVERLAY, false, SCALE_FILL, {1, 600}},  {OUTPUT_SURFACE, true, SCALE_ASPECT, {1, 600}},
        {OUTPUT_OVERLAY, true, SCALE_ASPECT, {1, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "output " << c.output << (c.fullscreen ? " full screen " : " window ") << c.size.w
                     << "x" << c.size.h);
        settings.output = c.output;
        settings.fullscreen = c.fullscreen;
        settings.scaletype = c.scaletype;
        (c.fullscreen ? settings.fullres : settings.windowres) = c.size;
        EXPECT_EXIT(
            {
                if (!set_video_mode(0xD)) std::exit(2);
                const SDL_Surface* s = engine_screen.screenSurface;
                if (s->w != c.size.w || s->h != c.size.h) std::exit(3);
                std::memset(ega_screen.ega_pixels, 9, 384 * 200);
                update_region(0, 384, 200);
                ega_screen.border_colour = 4;
                fill_border();
                present_frame();
                if (c.output == OUTPUT_SURFACE && !c.fullscreen &&
                    screen_pixel(s->w - 1, s->h - 1) != standard(4))
                    std::exit(4);
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST_F(VideoTest, FailingVideoModeShutsSdlDown) {
    settings.scaletype = SCALE_FILL;
    settings.windowres = {-100, 100};
    LogCapture log;
    bool ok = set_video_mode(0xD);
    std::string text = log.text();
    EXPECT_FALSE(ok);
    EXPECT_NE(text.find("Error: Couldn't set video mode: "), std::string::npos) << text;
    EXPECT_EQ(text.find("Reverting"), std::string::npos) << text;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(engine_screen.screenSurface, nullptr);
}

TEST_F(VideoTest, EnteringAModeResetsTheEmulatedScreen) {
    for (int mode : {0xD, 3, -1}) {
        SCOPED_TRACE(mode);
        std::memset(ega_screen.ega_pixels, 5, sizeof ega_screen.ega_pixels);
        std::memset(text_console.text_cells, 0x41, sizeof text_console.text_cells);
        text_console.cursor_col = 12;
        ega_screen.display_start = 1234;
        ega_screen.pel_pan = 3;
        ega_screen.border_colour = 6;
        for (uint8_t& r : ega_screen.palette_regs)
            r = 9;
        reset_screen_state(mode);
        EXPECT_EQ(ega_screen.vidMode, mode);
        EXPECT_EQ(ega_screen.display_start, 0u);
        EXPECT_EQ(ega_screen.pel_pan, 0);
        EXPECT_EQ(ega_screen.border_colour, 0);
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(ega_screen.palette_regs[i], i);
        EXPECT_EQ(ega_screen.ega_pixels[EGA_SIZE - 1], mode == 0xD ? 0 : 5);
        EXPECT_EQ(text_console.text_cells[3998], mode == 3 ? 0x20 : 0x41);
        EXPECT_EQ(text_console.text_cells[3999], mode == 3 ? 7 : 0x41);
        EXPECT_EQ(text_console.cursor_col, mode == 3 ? 0 : 12);
    }
}

TEST(VideoModeDeathTest, OtherModesBreakTheAssertion) {
    EXPECT_DEATH(reset_screen_state(0x13),
                 "\\(vidMode == -1\\) \\|\\| \\(vidMode == 3\\) \\|\\| \\(vidMode == 0xD\\)");
}

// The icon as the digits of its colours, one line per two rows.
const char* const icon_digits[16] = {
    "00000000001111111111110000000000", "00000000012222222222110000000000",
    "00000000012211111112110000000000", "00000000012222222112110000000000",
    "00000000012222222112110000000000", "00000000012222222222110000000000",
    "00000000012211111112111100000000", "00000000012222233441334410000000",
    "00000115512222322224556631100000", "00000112251133222222443331100000",
    "00000001124444455556114441100000", "00000001124477477445441110000000",
    "00000001124444744775110000000000", "00000001126655555553110000000000",
    "00000001165555555555110000000000", "00000000011111111111000000000000",
};
const Rgb icon_colours[8] = {{204, 255, 204}, {0, 0, 0},       {168, 84, 0}, {252, 252, 252},
                             {168, 0, 0},     {168, 168, 168}, {84, 84, 84}, {252, 252, 84}};

TEST_F(VideoTest, IconDigitsArePaletteColoursAndZeroIsTransparent) {
    set_window_caption_and_icon();
    SDL_Surface* icon = window_icon_surface();
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->w, 32);
    ASSERT_EQ(icon->h, 32);
    EXPECT_EQ(icon->format->BitsPerPixel, 8);
    EXPECT_TRUE(icon->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(icon->format->colorkey, static_cast<Uint32>('0'));

    // Blitting the icon over magenta shows the palette colours and lets magenta through the
    // digit-0 pixels.
    SDL_Surface* back = SDL_CreateRGBSurface(0, 32, 32, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(back, nullptr);
    SDL_FillRect(back, nullptr, SDL_MapRGB(back->format, 255, 0, 255));
    ASSERT_EQ(SDL_BlitSurface(icon, nullptr, back, nullptr), 0);
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 32; x++) {
            int digit = icon_digits[y / 2][x] - '0';
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(static_cast<uint8_t*>(icon->pixels)[y * icon->pitch + x], '0' + digit);
            Uint32 shown = static_cast<Uint32*>(back->pixels)[y * back->pitch / 4 + x];
            const Rgb& c = icon_colours[digit];
            Uint32 expected =
                digit == 0 ? SDL_MapRGB(back->format, 255, 0, 255) : SDL_MapRGB(back->format, c.r, c.g, c.b);
            ASSERT_EQ(shown, expected);
        }
    }
    SDL_FreeSurface(back);
    // Built once, kept for the run.
    set_window_caption_and_icon();
    EXPECT_EQ(window_icon_surface(), icon);
}

} // namespace
