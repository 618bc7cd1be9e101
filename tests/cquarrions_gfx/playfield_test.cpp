// The two-page playfield: what each refresh redraws, sprites and foreground tiles, the page
// flip, animation phases and frame pacing, on a small hand-made map and tile set.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/level.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/timing.h"
#include "sample_episode/levels.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

constexpr int tile_total = 12;
constexpr uint16_t anim_a = 8, anim_b = 9;        // a two-frame animation
constexpr uint16_t fg_opaque = 10, fg_masked = 4; // behaviours -1 and -2 (tile 5 is the mask)
constexpr uint8_t sprite_colour = 14;

uint16_t behaviors[tile_total];
uint16_t anim_arrays[4][tile_total];
int presents;

void count_present() {
    presents++;
    ega_screen.screen_dirty = 0;
}
void no_pump() {}

// Tile t is filled with colour t + 1, except a marker pixel, so every tile looks different.
void make_graphics() {
    gfx = DecodedGraphics{};
    gfx.tile_count = tile_total;
    gfx.tiles.assign((tile_total + 1) * 256, 0);
    for (int t = 0; t < tile_total; t++) {
        std::memset(gfx.tiles.data() + t * 256, (t + 1) & 15, 256);
        gfx.tiles[t * 256 + 17] = 15;
    }
    // The mask of the masked tile: left half keeps the background (15), right half draws (0).
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 16; c++)
            gfx.tiles[(fg_masked + 1) * 256 + r * 16 + c] = c < 8 ? 15 : 0;
    // Sprite 0: 16x16 opaque; sprite 1: 32x32.
    gfx.sprite_count = 2;
    gfx.sprite_table.assign(8, SpriteEntry{});
    for (int i = 0; i < 4; i++) {
        gfx.sprite_table[i].width = 2;
        gfx.sprite_table[i].height = 16;
        gfx.sprite_table[4 + i].width = 4;
        gfx.sprite_table[4 + i].height = 32;
    }
    gfx.sprites.assign(16 * 16 + 32 * 32, sprite_colour);
    gfx.sprite_start = {0, 256};

    episode_binding.episode_tile_count = tile_total;
    std::memset(behaviors, 0, sizeof behaviors);
    behaviors[fg_opaque] = static_cast<uint16_t>(-1);
    behaviors[fg_masked] = static_cast<uint16_t>(-2);
    episode_binding.tile_behavior = behaviors;
    for (int k = 0; k < 4; k++) {
        for (int t = 0; t < tile_total; t++)
            anim_arrays[k][t] = static_cast<uint16_t>(t);
        anim_arrays[k][anim_a] = k % 2 ? anim_b : anim_a;
        anim_arrays[k][anim_b] = k % 2 ? anim_a : anim_b;
        episode_binding.tile_anim_map[k] = anim_arrays[k];
    }
}

// A 60 x 40 map of tiles 0..3 in a pseudo-random pattern, so shifted views differ cell by cell.
SampleLevel make_map() {
    SampleLevel level;
    level.width = 60;
    level.height = 40;
    uint32_t seed = 12345;
    for (int i = 0; i < 60 * 40; i++) {
        seed = seed * 1103515245 + 12345;
        level.tiles.push_back(static_cast<uint16_t>((seed >> 16) % 4));
        level.info.push_back(0);
    }
    return level;
}

class Playfield : public ::testing::Test {
protected:
    void SetUp() override {
        make_graphics();
        level = make_map();
        load(level);
        ega_reset();
        playfield_reset();
        virtual_clock_install(1000);
        timing.timing_present = count_present;
        timing.timing_pump = no_pump;
        start_emulated_time(70086);
        install_clock_slots(false);
        settings.compat_demomode = false;
        timing.frame_mark = 0;
        playfield.tile_anim_shift = 15; // the phase stays 0 unless a test wants it to move
        invalidate_tiles();
        set_view(0x2000, 0x2000);
    }
    void TearDown() override {
        timing.timing_present = present_frame;
        timing.timing_pump = pump_events;
        virtual_clock_remove();
        episode_binding.tile_behavior = nullptr;
        for (auto& m : episode_binding.tile_anim_map)
            m = nullptr;
        playfield_reset();
        ega_reset();
        // A test that opened a window leaves none behind for the tests that follow.
        test_state::close_display();
    }
    void load(const SampleLevel& l) {
        const std::vector<uint8_t> file = encode_level_file(l);
        ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "test"));
    }
    static void frame() {
        pace_frame();
        refresh_screen();
    }
    uint16_t map_tile(int c, int r) const { return level.tiles[r * level.width + c]; }
    // Cells whose tile differs between two views (tile positions of the top-left corner).
    int changed_cells(int c0, int r0, int c1, int r1) const {
        int n = 0;
        for (int r = 0; r < GRID_ROWS; r++)
            for (int c = 0; c < GRID_COLUMNS; c++)
                n += map_tile(c0 + c, r0 + r) != map_tile(c1 + c, r1 + r);
        return n;
    }
    // Whether the page shows exactly the map's tiles from (c0, r0) in its grid.
    ::testing::AssertionResult page_shows(int page, int c0, int r0) const {
        for (int r = 0; r < GRID_ROWS; r++)
            for (int c = 0; c < GRID_COLUMNS; c++) {
                const uint8_t* tile = gfx.tiles.data() + map_tile(c0 + c, r0 + r) * 256;
                for (int y = 0; y < 16; y++) {
                    const uint8_t* row =
                        ega_screen.ega_pixels + page * PAGE_BYTES + GRID_ORIGIN + (r * 16 + y) * 384 + c * 16;
                    if (std::memcmp(row, tile + y * 16, 16) != 0)
                        return ::testing::AssertionFailure() << "cell " << r << "," << c << " row " << y;
                }
            }
        return ::testing::AssertionSuccess();
    }
    static uint8_t pixel(int page, int x, int y) {
        return ega_screen.ega_pixels[page * PAGE_BYTES + y * 384 + x];
    }

    SampleLevel level;
};

} // namespace

TEST_F(Playfield, EachPageIsDrawnWholeOnceThenOnlyChangesAreDrawn) {
    frame();
    EXPECT_EQ(playfield.shown_page, 1);
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, GRID_CELLS);
    EXPECT_TRUE(page_shows(1, 2, 2));
    frame();
    EXPECT_EQ(playfield.shown_page, 0);
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, GRID_CELLS);
    EXPECT_TRUE(page_shows(0, 2, 2));
    for (int i = 0; i < 3; i++) {
        frame();
        EXPECT_EQ(playfield.last_refresh.tiles_drawn, 0);
    }
    EXPECT_GT(presents, 0);
}

TEST_F(Playfield, ScrollingRedrawsOnlyTheCellsThatChangeOnEachPage) {
    frame();
    frame();
    struct Case {
        const char* what;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {"one pixel right", 0x100, 0},
        {"seven more pixels", 0x700, 0},
        {"a pixel down", 0, 0x100},
        {"to the next tile", 0x800, 0},
        {"a tile down", 0, 0x1000},
        {"a whole screen right", 20 * 0x1000, 0},
        {"back to the left", -21 * 0x1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int old_c = playfield.scroll_x >> 12, old_r = playfield.scroll_y >> 12;
        set_view(playfield.scroll_x + c.dx, playfield.scroll_y + c.dy);
        const int new_c = playfield.scroll_x >> 12, new_r = playfield.scroll_y >> 12;
        const int expected = changed_cells(old_c, old_r, new_c, new_r);
        frame();
        EXPECT_EQ(playfield.last_refresh.tiles_drawn, expected);
        EXPECT_TRUE(page_shows(playfield.shown_page, new_c, new_r));
        frame(); // the other page catches up with the same cells
        EXPECT_EQ(playfield.last_refresh.tiles_drawn, expected);
        EXPECT_TRUE(page_shows(playfield.shown_page, new_c, new_r));
        frame();
        EXPECT_EQ(playfield.last_refresh.tiles_drawn, 0);
    }
    EXPECT_GT(changed_cells(2, 2, 3, 2), 100) << "the map is varied enough to tell views apart";
}

TEST_F(Playfield, DisplayStartPanAndDrawOffsetFollowTheView) {
    struct Case {
        int32_t x, y;
        uint32_t start_in_page; // display_start minus the page's base
        uint16_t pan;
    };
    const Case cases[] = {
        {0x2000, 0x2000, GRID_ORIGIN, 0},
        {0x1800, 0x2000, GRID_ORIGIN + 8, 0}, // 24 pixels: grid at column 1, 8 pixels in
        {0x1900, 0x2000, GRID_ORIGIN + 8, 1},
        {0x2F00, 0x2000, GRID_ORIGIN + 8, 7},
        {0x2000, 0x2500, GRID_ORIGIN + 5 * 384, 0},
        {0x2A00, 0x2F00, GRID_ORIGIN + 15 * 384 + 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        set_view(c.x, c.y);
        frame();
        const uint32_t base = playfield.shown_page * PAGE_BYTES;
        EXPECT_EQ(ega_screen.display_start, base + c.start_in_page);
        EXPECT_EQ(ega_screen.pel_pan, c.pan);
        EXPECT_EQ(ega_screen.draw_offset, base + (c.start_in_page / 384) * 384)
            << "the top visible row of the page";
        EXPECT_TRUE(page_shows(playfield.shown_page, c.x >> 12, c.y >> 12));
    }
    // draw_char (4, 0) lands in the top-left corner of the view when it is aligned to tiles.
    set_view(0x3000, 0x4000);
    frame();
    gfx.font.assign(256 * 64, 0);
    std::memset(gfx.font.data() + 'A' * 64, 13, 64);
    gfx.char_count = 256;
    draw_char(4, 0, 'A');
    EXPECT_EQ(ega_screen.ega_pixels[ega_screen.display_start + ega_screen.pel_pan], 13);
    EXPECT_EQ(ega_screen.ega_pixels[ega_screen.display_start + 7 * 384 + 7], 13);
}

TEST_F(Playfield, ASpriteIsErasedWhenItsPageComesRoundAgain) {
    frame();
    frame();
    // Sprite 0 at 40 pixels right and 20 down of the view's corner: cells (1..2, 2..3).
    const int32_t x = playfield.scroll_x + 40 * 256, y = playfield.scroll_y + 20 * 256;
    pace_frame();
    ASSERT_EQ(place_sprite(x, y, 0), 1);
    EXPECT_EQ(playfield.covered_count, 4);
    refresh_screen();
    const int page = playfield.shown_page;
    EXPECT_EQ(pixel(page, 32 + 40, 32 + 20), sprite_colour);
    EXPECT_EQ(pixel(page, 32 + 55, 32 + 35), sprite_colour);
    frame(); // the other page: no sprite, nothing to redraw
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, 0);
    EXPECT_NE(pixel(playfield.shown_page, 32 + 40, 32 + 20), sprite_colour);
    EXPECT_EQ(pixel(page, 32 + 40, 32 + 20), sprite_colour) << "still on the hidden page";
    frame(); // the sprite's page again: its four cells are redrawn from the map
    EXPECT_EQ(playfield.shown_page, page);
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, 4);
    EXPECT_TRUE(page_shows(page, 2, 2));
    frame();
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, 0);
}

TEST_F(Playfield, PlaceSpriteQueuesOnlyWhatCanBeSeen) {
    struct Case {
        int xs, ys;
        uint16_t sprite;
        int queued;
    };
    const Case cases[] = {
        {-32, 0, 1, 1}, {-33, 0, 1, 0}, // the left part falls into the page margin
        {-32, 0, 0, 0},                 // 16 pixels wide: nothing of it reaches the grid
        {336, 0, 0, 1}, {337, 0, 0, 0}, {0, 199, 0, 1},
        {0, 200, 0, 0}, {0, -32, 0, 0}, // 16 rows: the last row is above the grid
        {0, -20, 0, 1}, {0, -32, 1, 1}, // 32 rows high: reaches into the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xs << "," << c.ys);
        pace_frame();
        EXPECT_EQ(place_sprite(playfield.scroll_x + c.xs * 256, playfield.scroll_y + c.ys * 256, c.sprite),
                  c.queued);
        EXPECT_EQ(playfield.sprite_count_queued, c.queued);
        if (c.queued) {
            EXPECT_EQ(playfield.sprite_queue[0].col, (c.xs + 32) >> 3);
            EXPECT_EQ(playfield.sprite_queue[0].y, c.ys + 32);
            EXPECT_EQ(playfield.sprite_queue[0].sprite_shift, c.sprite * 4 + ((c.xs & 7) >> 1));
        }
    }
    // The shift follows the pixel column within the 8-pixel column; scroll_x's low 4 bits of
    // pixels do not move the sprite on the page (the fine scroll moves the whole view).
    pace_frame();
    set_view(0x2000 + 0x500, 0x2000);
    place_sprite(0x2000 + 13 * 256, 0x2000, 1);
    EXPECT_EQ(playfield.sprite_queue[0].sprite_shift, 4 + 2);
    EXPECT_EQ(playfield.sprite_queue[0].col, (13 + 32) >> 3);
}

// The cells a placed sprite covers, row by row, with the columns clamped as the DOS game did:
// up to column 21, one past the grid, whose cell number is that of the next row's first cell.
TEST_F(Playfield, PlacedSpritesCoverTheCellsUnderThem) {
    struct Case {
        const char* what;
        int xs, ys;
        uint16_t sprite;
        std::vector<uint16_t> cells;
    };
    const Case cases[] = {
        {"16x16 inside the grid", 40, 20, 0, {23, 24, 44, 45}},
        {"16x16 at the right edge: column 21 only", 336, 0, 0, {21}},
        {"32x32 across the right edge: columns 20 and 21", 320, 0, 1, {20, 21, 41, 42}},
        {"32x32 in the left margin: column 0", -32, 0, 1, {0, 21}},
        {"16x16 at the bottom: rows 12 and 13", 0, 199, 0, {252, 273}},
        {"32x32 past the bottom: rows clamped at 13", 0, 199, 1, {252, 253, 273, 274}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pace_frame();
        ASSERT_EQ(place_sprite(playfield.scroll_x + c.xs * 256, playfield.scroll_y + c.ys * 256, c.sprite),
                  1);
        EXPECT_EQ(
            std::vector<uint16_t>(playfield.covered_cells, playfield.covered_cells + playfield.covered_count),
            c.cells);
    }
}

TEST_F(Playfield, ForegroundTilesInFrontOfSprites) {
    SampleLevel l = level;
    l.tiles[3 * l.width + 3] = fg_masked; // grid cell (1, 1) at the view 2, 2
    l.tiles[3 * l.width + 4] = fg_opaque; // grid cell (1, 2)
    load(l);
    level = l;
    frame();
    frame();
    pace_frame();
    ASSERT_EQ(place_sprite(playfield.scroll_x + 16 * 256, playfield.scroll_y + 16 * 256, 0),
              1); // exactly cell (1, 1)
    ASSERT_EQ(place_sprite(playfield.scroll_x + 32 * 256, playfield.scroll_y + 16 * 256, 0),
              1); // exactly cell (1, 2)
    ASSERT_EQ(playfield.tile_count_queued, 2);
    EXPECT_EQ(playfield.tile_queue[0].tile, fg_masked | 0x8000);
    EXPECT_EQ(playfield.tile_queue[0].col, 1 * 2 + 4);
    EXPECT_EQ(playfield.tile_queue[0].y, 1 * 16 + 32);
    EXPECT_EQ(playfield.tile_queue[1].tile, fg_opaque);
    ASSERT_EQ(playfield.covered_count, 1) << "only the masked cell needs a redraw later";
    EXPECT_EQ(playfield.covered_cells[0], 1 * GRID_COLUMNS + 1);
    refresh_screen();
    const int page = playfield.shown_page;
    // Masked: the left half shows the sprite through the mask, the right half the tile.
    EXPECT_EQ(pixel(page, 32 + 16 + 2, 32 + 16 + 4), sprite_colour);
    EXPECT_EQ(pixel(page, 32 + 16 + 12, 32 + 16 + 4), fg_masked + 1);
    // Opaque: the tile hides the sprite completely.
    EXPECT_EQ(pixel(page, 32 + 32 + 2, 32 + 16 + 4), fg_opaque + 1);
    EXPECT_EQ(pixel(page, 32 + 32 + 12, 32 + 16 + 4), fg_opaque + 1);
}

TEST_F(Playfield, LooseTilesAreDrawnInFrontAndErasedLater) {
    frame();
    frame();
    pace_frame();
    ASSERT_EQ(place_tile(playfield.scroll_x + 8 * 256, playfield.scroll_y + 8 * 256, 7),
              1); // straddles 4 cells
    EXPECT_EQ(playfield.covered_count, 4);
    EXPECT_EQ(place_tile(playfield.scroll_x - 33 * 256, playfield.scroll_y, 7), 0);
    EXPECT_EQ(place_tile(playfield.scroll_x, playfield.scroll_y + 230 * 256, 7), 0); // below the grid
    refresh_screen();
    const int page = playfield.shown_page;
    EXPECT_EQ(pixel(page, 32 + 8 + 5, 32 + 8 + 5), 8);
    frame();
    frame();
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, 4);
    EXPECT_TRUE(page_shows(page, 2, 2));
}

TEST_F(Playfield, AnimatedTilesStepWithTheClock) {
    SampleLevel l = level;
    for (int c = 2; c < 8; c++)
        l.tiles[4 * l.width + c] = anim_a; // six animated cells in view
    load(l);
    level = l;
    playfield.tile_anim_shift = 3; // phase = (clock >> 4) & 3
    pit_clock_set(0);
    frame();
    frame();
    uint16_t last_drawn[2] = {anim_a, anim_a}; // what each page's animated cells hold
    const uint32_t clocks[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x10040, 0x10050};
    const uint16_t phases[] = {1, 2, 3, 0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 9; i++) {
        SCOPED_TRACE(clocks[i]);
        pit_clock_set(clocks[i]);
        timing.frame_mark = clocks[i] - 6;
        pace_frame();
        refresh_screen();
        EXPECT_EQ(playfield.anim_phase, phases[i]);
        const uint16_t a = phases[i] % 2 ? anim_b : anim_a;
        EXPECT_EQ(pixel(playfield.shown_page, 32 + 5, 32 + 2 * 16 + 5), a + 1);
        EXPECT_EQ(playfield.last_refresh.tiles_drawn, last_drawn[playfield.shown_page] != a ? 6 : 0)
            << "only the animated cells";
        last_drawn[playfield.shown_page] = a;
    }
}

TEST_F(Playfield, FramesLastAtLeastSixTicksAndCountAtMostFifteen) {
    pit_clock_set(100);
    timing.frame_mark = 98;
    pace_frame(); // 2 ticks passed: waits for 6
    EXPECT_EQ(playfield.frame_ticks, 6);
    EXPECT_EQ(timing.frame_mark, 104u);
    EXPECT_EQ(pit_clock_get(), 104u);
    virtual_clock_advance(690); // about 100 ticks
    pace_frame();
    EXPECT_EQ(playfield.frame_ticks, 15);
    EXPECT_EQ(timing.frame_mark, pit_clock_get());

    settings.compat_demomode = true;
    const uint32_t mark = timing.frame_mark;
    virtual_clock_advance(690);
    pace_frame();
    EXPECT_EQ(playfield.frame_ticks, 6) << "demo frames always count 6 ticks";
    EXPECT_EQ(timing.frame_mark, mark + 6);
    EXPECT_EQ(pit_clock_get(), mark + 6);
    pace_frame();
    EXPECT_EQ(playfield.frame_ticks, 6);
    EXPECT_EQ(timing.frame_mark, mark + 12);
}

TEST_F(Playfield, FrameHookDrawsRelativeToTheView) {
    static uint32_t seen_offset;
    static int calls;
    calls = 0;
    playfield.frame_hook = [] {
        seen_offset = ega_screen.draw_offset;
        calls++;
    };
    set_view(0x2000, 0x2300);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen_offset, playfield.shown_page * PAGE_BYTES + (32 + 3) * 384);
}

TEST_F(Playfield, OverfullQueuesNeverWritePastTheirEnds) {
    frame();
    frame();
    pace_frame();
    int queued = 0;
    for (int i = 0; i < 700; i++)
        queued += place_sprite(playfield.scroll_x + (i % 300) * 256, playfield.scroll_y + (i % 180) * 256, 0);
    EXPECT_EQ(queued, SPRITE_QUEUE_SIZE);
    EXPECT_EQ(playfield.covered_count, COVERED_LIST_SIZE);
    EXPECT_TRUE(playfield.covered_overflow);
    for (int i = 0; i < 150; i++)
        place_tile(playfield.scroll_x + i * 256, playfield.scroll_y, 3);
    EXPECT_EQ(playfield.tile_count_queued, TILE_QUEUE_SIZE);
    refresh_screen();
    const int page = playfield.shown_page;
    frame();
    frame(); // that page again: the lost cells are redrawn with the whole page
    EXPECT_EQ(playfield.shown_page, page);
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, GRID_CELLS);
    EXPECT_TRUE(page_shows(page, 2, 2));
}

TEST_F(Playfield, CellsOutsideTheMapOrTheTileSetAreSkipped) {
    SampleLevel l = level;
    l.tiles[2 * l.width + 2] = 500; // not a tile
    load(l);
    level = l;
    frame();
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, GRID_CELLS - 1);
    // A view far past the map reads cells past the level buffer: nothing is drawn from there.
    set_view(0x7FF000, 0x7FF000);
    frame();
    frame();
    EXPECT_EQ(playfield.last_refresh.tiles_drawn, 0);
}

// With a real video mode and surface output, the flip moves the window surface onto the page
// just drawn, at the fine scroll, and what it shows is the converted page.
TEST_F(Playfield, TheWindowSurfaceLooksAtTheViewOfThePageShown) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    set_default_settings();
    settings.fullscreen = false;
    settings.output = OUTPUT_SURFACE;
    settings.scaletype = SCALE_BOXED; // a window of the picture's size (the dummy desktop has none)
    derive_display_params();
    video_startup();
    ASSERT_TRUE(set_video_mode(0xD));
    invalidate_tiles();
    for (int32_t x : {0x1900, 0x2A00, 0x2A00 + 0x1000}) {
        SCOPED_TRACE(x);
        set_view(x, 0x2300);
        frame();
        ASSERT_NE(engine_screen.secondarySurface, nullptr);
        const int bpp = engine_screen.bytesPerPixel;
        const uint8_t* visible =
            engine_screen.output_pixels + bpp * (ega_screen.display_start + ega_screen.pel_pan);
        EXPECT_EQ(engine_screen.secondarySurface->pixels, visible);
        // The top-left visible pixel: map pixel (x / 256, 0x23) of the page, converted.
        const uint8_t* p = ega_screen.ega_pixels + ega_screen.display_start + ega_screen.pel_pan;
        for (int i : {0, 5, 17, 319, 199 * 384 + 319}) {
            const uint8_t* want = engine_screen.palette_colours + bpp * p[i];
            EXPECT_EQ(std::memcmp(visible + bpp * i, want, bpp), 0) << i;
        }
        const int px = x / 256, py = 0x23;
        const uint8_t* tile = gfx.tiles.data() + map_tile(px / 16, py / 16) * 256;
        EXPECT_EQ(p[0], tile[(py % 16) * 16 + px % 16]);
    }
}
