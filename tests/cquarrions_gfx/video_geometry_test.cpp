// Picture geometry, window and full-screen sizes and picture placement, without a display.
#include <gtest/gtest.h>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/video.h"
#include "startup/settings.h"

// Found by argument-dependent lookup from the assertions: SDL_Rect is a global type.
static std::ostream& operator<<(std::ostream& os, const SDL_Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

namespace {

// run_geometry sets one settings flag for VGA and another for EGA; EGACGA is expressed by leaving
// both false.
enum Gfx { VGA, EGA, EGACGA };

// An expected rectangle in plain int. It has no stream output, so the tests use EXPECT_TRUE with
// the operator below and print the SDL_Rect they found themselves.
struct Rect {
    int x, y, w, h;
};

bool operator==(const Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The defaults describe a VGA graphics picture in an aspect-scaled window. gfx and mode must stay
// the first two members, because AspectUnitsGiveTheMonitorShape fills them by position.
struct Config {
    Gfx gfx = VGA;
    int mode = 0xD;
    int scaletype = SCALE_ASPECT;
    // With 0 the program picks the scale: the tables expect 2 for VGA graphics and 1 for boxed VGA
    // text.
    int scalefactor = 0;
    bool fullscreen = false;
    bool forcecut = false;
    Resolution windowres = {0, 0};
    Resolution fullres = {0, 0};
    int output = OUTPUT_SURFACE;
    bool launcher_full = false;
};

// Runs the geometry steps of a (re)initialisation on a 1920x1080 desktop, with the window
// surface as large as the size that would be asked of SDL.
void run_geometry(const Config& s) {
    // The settings are global, so the defaults go in first and wipe out what the previous case
    // set.
    set_default_settings();
    settings.emulatedgfx_vga = s.gfx == VGA;
    settings.emulatedgfx_ega = s.gfx == EGA;
    derive_display_params();
    settings.scaletype = s.scaletype;
    settings.scalefactor = s.scalefactor;
    settings.fullscreen = s.fullscreen;
    settings.forcecutfullscreen = s.forcecut;
    settings.windowres = s.windowres;
    settings.fullres = s.fullres;
    settings.output = s.output;
    startup.launcher_fullscreen = s.launcher_full;
    ega_screen.vidMode = static_cast<int16_t>(s.mode);
    engine_screen.desktopSize = {1920, 1080};

    fill_active_video_settings();
    compute_geometry();
    compute_window_sizes();
    // Chosen by the active settings and not by s.fullscreen: the launcher window case has
    // fullscreen set and still expects a 640x480 window.
    const IntSize& size =
        engine_screen.active.fullscreen ? engine_screen.fullscreenSize : engine_screen.windowSize;
    compute_display_rects_in(size.w, size.h, display_letterbox());
}

struct PlacementCase {
    const char* name;
    Config setup;
    IntSize opened; // the size handed to SDL_SetVideoMode
    // The picture with its border, placed in the opened surface. Full screen centres it: 1460
    // columns on a 1920 wide desktop start at (1920 - 1460) / 2 = 230.
    Rect display;
    Rect image;
};

TEST(VideoGeometry, WindowAndPicturePlacement) {
    Config vga_aspect;
    Config vga_aspect_full = vga_aspect;
    vga_aspect_full.fullscreen = true;
    Config boxed;
    boxed.scaletype = SCALE_BOXED;
    Config boxed_full = boxed;
    boxed_full.fullscreen = true;
    Config text_boxed = boxed;
    text_boxed.mode = 3;
    Config text_aspect;
    text_aspect.mode = 3;
    // Copied from the full-screen setup, so only forcecut differs: the mode is opened at the
    // picture's own 1460x1080 instead of the desktop's 1920x1080, and the display rectangle then
    // starts at 0,0.
    Config cut_full = vga_aspect_full;
    cut_full.forcecut = true;
    Config half_windowres = vga_aspect;
    // One side left at 0 makes the whole setting count as unset, so the expected sizes are those
    // of vga_aspect.
    half_windowres.windowres = {800, 0};
    Config windowres = vga_aspect;
    windowres.windowres = {800, 600};
    Config fill_window = vga_aspect;
    fill_window.scaletype = SCALE_FILL;
    Config fill_full = vga_aspect_full;
    fill_full.scaletype = SCALE_FILL;
    Config fullres = vga_aspect_full;
    fullres.fullres = {1280, 1024};
    // The launcher ignores the game's display settings, OpenGL output and full screen included.
    Config launcher;
    launcher.mode = -1;
    launcher.fullscreen = true;
    launcher.output = OUTPUT_OPENGL;
    launcher.scalefactor = 5;
    launcher.windowres = {800, 600};
    Config launcher_full = launcher;
    launcher_full.launcher_full = true;
    Config launcher_full_cut = launcher_full;
    launcher_full_cut.forcecut = true;

    // The image rectangle is the scaled picture's rectangle resized with the display rectangle,
    // fractions cut off. For the VGA aspect window, 672x414 becomes 902x667: x is 16 * 902 / 672 =
    // 21, y is 7 * 667 / 414 = 11, the width 640 * 902 / 672 = 859 and the height 400 * 667 / 414
    // = 644. The display rectangle's own offset is added last, so full screen has 230 + 34 = 264.
    const PlacementCase cases[] = {
        {"vga aspect window", vga_aspect, {902, 667}, {0, 0, 902, 667}, {21, 11, 859, 644}},
        {"vga aspect full screen",
         vga_aspect_full,
         {1920, 1080},
         {230, 0, 1460, 1080},
         {264, 18, 1390, 1043}},
        {"boxed window", boxed, {672, 414}, {0, 0, 672, 414}, {16, 7, 640, 400}},
        {"boxed full screen", boxed_full, {1920, 1080}, {624, 333, 672, 414}, {640, 340, 640, 400}},
        {"text boxed", text_boxed, {736, 414}, {0, 0, 736, 414}, {8, 7, 720, 400}},
        {"text aspect window", text_aspect, {878, 667}, {0, 0, 878, 667}, {9, 11, 858, 644}},
        {"cut full screen", cut_full, {1460, 1080}, {0, 0, 1460, 1080}, {34, 18, 1390, 1043}},
        {"windowres 800x0 is not set", half_windowres, {902, 667}, {0, 0, 902, 667}, {21, 11, 859, 644}},
        {"windowres cut to the picture", windowres, {800, 591}, {0, 0, 800, 591}, {19, 9, 761, 571}},
        {"fill window at the default size", fill_window, {1186, 667}, {0, 0, 1186, 667}, {28, 11, 1129, 644}},
        {"fill full screen", fill_full, {1920, 1080}, {0, 0, 1920, 1080}, {45, 18, 1828, 1043}},
        {"fullres letterboxed", fullres, {1280, 1024}, {0, 39, 1280, 946}, {30, 54, 1219, 914}},
        {"launcher window", launcher, {640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}},
        {"launcher full screen", launcher_full, {1920, 1080}, {640, 300, 640, 480}, {640, 300, 640, 480}},
        {"launcher cut full screen", launcher_full_cut, {640, 480}, {0, 0, 640, 480}, {0, 0, 640, 480}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        run_geometry(c.setup);
        const IntSize& opened =
            engine_screen.active.fullscreen ? engine_screen.fullscreenSize : engine_screen.windowSize;
        EXPECT_EQ(opened.w, c.opened.w);
        EXPECT_EQ(opened.h, c.opened.h);
        EXPECT_TRUE(c.display == engine_screen.dims.displayRect) << engine_screen.dims.displayRect;
        EXPECT_TRUE(c.image == engine_screen.dims.imageRect) << engine_screen.dims.imageRect;
    }
}

struct DimsCase {
    const char* name;
    Config setup;
    Rect client;
    // Row length in pixels, which can exceed the visible width: graphics rows are 384 long for a
    // picture of 320, while text and launcher rows are as long as the picture is wide.
    int pitch;
    IntSize full;
    int scale;
    Rect scaled_client;
    // Not always scale times full. VGA's border comes to 3.5 rows above and below per unit of
    // scale: scale 1 cuts that to 3 and gives 206 rows, but scale 2 has 7 and gives 414, not 412.
    IntSize scaled_full;
};

TEST(VideoGeometry, PictureSizesPerModeAndAdapter) {
    Config vga_gfx;
    Config ega_gfx3;
    ega_gfx3.gfx = EGA;
    ega_gfx3.scalefactor = 3;
    Config cga_gfx;
    cga_gfx.gfx = EGACGA;
    Config vga_text_boxed;
    vga_text_boxed.mode = 3;
    vga_text_boxed.scaletype = SCALE_BOXED;
    Config ega_text;
    ega_text.gfx = EGA;
    ega_text.mode = 3;
    Config cga_text;
    cga_text.gfx = EGACGA;
    cga_text.mode = 3;
    Config launcher;
    launcher.mode = -1;
    // A scale factor below 1 cannot make a picture; one far too large is limited.
    Config negative;
    negative.scalefactor = -3;
    Config huge;
    // Expected to end at scale 48, so the picture is 320 * 48 = 15360 wide and, with its border,
    // 336 * 48 = 16128.
    huge.scalefactor = 100000;

    const DimsCase cases[] = {
        {"vga graphics", vga_gfx, {0, 0, 320, 200}, 384, {336, 206}, 2, {16, 7, 640, 400}, {672, 414}},
        {"ega graphics scale 3",
         ega_gfx3,
         {0, 0, 320, 200},
         384,
         {376, 246},
         3,
         {48, 66, 960, 600},
         {1128, 738}},
        {"egacga graphics", cga_gfx, {0, 0, 320, 200}, 384, {376, 246}, 2, {32, 44, 640, 400}, {752, 492}},
        {"vga text boxed",
         vga_text_boxed,
         {0, 0, 720, 400},
         720,
         {736, 414},
         1,
         {8, 7, 720, 400},
         {736, 414}},
        {"ega text", ega_text, {0, 0, 640, 350}, 640, {712, 354}, 2, {96, 8, 1280, 700}, {1424, 708}},
        {"egacga text", cga_text, {0, 0, 640, 200}, 640, {760, 246}, 2, {48, 44, 1280, 400}, {1520, 492}},
        {"launcher", launcher, {0, 0, 320, 240}, 320, {320, 240}, 2, {0, 0, 640, 480}, {640, 480}},
        {"negative scale factor",
         negative,
         {0, 0, 320, 200},
         384,
         {336, 206},
         1,
         {8, 3, 320, 200},
         {336, 206}},
        {"huge scale factor",
         huge,
         {0, 0, 320, 200},
         384,
         {336, 206},
         48,
         {384, 168, 15360, 9600},
         {16128, 9936}},
    };
    for (const DimsCase& c : cases) {
        SCOPED_TRACE(c.name);
        run_geometry(c.setup);
        const DisplayDims& d = engine_screen.dims;
        EXPECT_TRUE(c.client == d.clientRect) << d.clientRect;
        EXPECT_EQ(d.pitch, c.pitch);
        EXPECT_EQ(d.fullSize.w, c.full.w);
        EXPECT_EQ(d.fullSize.h, c.full.h);
        EXPECT_EQ(d.scale, c.scale);
        EXPECT_TRUE(c.scaled_client == d.scaledClientRect) << d.scaledClientRect;
        EXPECT_EQ(d.scaledFullSize.w, c.scaled_full.w);
        EXPECT_EQ(d.scaledFullSize.h, c.scaled_full.h);
    }
}

// In aspect units the picture without border (320x200 graphics, every text resolution, the
// launcher's square pixels) has the 4:3 shape of the emulated monitor.
TEST(VideoGeometry, AspectUnitsGiveTheMonitorShape) {
    const Config cases[] = {
        {VGA, 0xD}, {EGA, 0xD}, {EGACGA, 0xD}, {VGA, 3}, {EGA, 3}, {EGACGA, 3}, {VGA, -1},
    };
    for (const Config& c : cases) {
        SCOPED_TRACE(testing::Message() << "adapter " << c.gfx << " mode " << c.mode);
        run_geometry(c);
        const DisplayDims& d = engine_screen.dims;
        // The picture's share of the bordered size, in aspect units, is client width / full width
        // * aspectWidth, and likewise for the height. Both sides are multiplied by the two full
        // sizes to avoid dividing, and computed in 64 bits because three factors can outgrow an
        // int.
        int64_t shown_w = int64_t{d.scaledClientRect.w} * d.aspectWidth * d.scaledFullSize.h;
        int64_t shown_h = int64_t{d.scaledClientRect.h} * d.aspectHeight * d.scaledFullSize.w;
        // Exact, with no allowance for rounding. For VGA graphics at 672x414 an aspect of
        // 3360:2484 fits: 640 columns come to 3200 units and 400 rows to 2400, which is 4:3.
        EXPECT_EQ(3 * shown_w, 4 * shown_h);
    }
}

} // namespace
