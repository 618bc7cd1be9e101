// One playfield refresh (tiles, sprites, page flip, conversion into the output pixels and the
// presentation through a 32-bit software surface of SDL's dummy driver) on the sample title
// level: a full redraw of the page, a refresh after a one-pixel scroll, one with nothing
// changed, and one with 20 sprites. The virtual clock makes the refresh wait cost nothing, so
// the numbers are the drawing and presenting alone; present:0 leaves the presentation out.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/level.h"
#include "pc/host_clock.h"
#include "pc/timing.h"
#include "sample_episode/levels.h"
#include "startup/settings.h"

namespace {

constexpr int tiles = 611;
uint16_t behaviors[tiles];
std::vector<uint16_t> anim[4];

bool set_up() {
    static bool ready = false, ok = false;
    if (ready) return ok;
    ready = true;
    if (!bench_start_video()) return false;
    settings.output = OUTPUT_SURFACE;
    settings.scaletype = SCALE_BOXED;
    settings.scalefactor = 2;
    bench_open_video();
    if (!set_video_mode(0xD)) return false;

    // Tiles of varied pixels, the sample title level, no foreground tiles, no animation.
    gfx.tile_count = tiles;
    gfx.tiles.resize((tiles + 1) * 256);
    for (size_t i = 0; i < gfx.tiles.size(); i++)
        gfx.tiles[i] = static_cast<uint8_t>((i * 7 + i / 256) & 15);
    gfx.sprite_count = 1;
    gfx.sprite_table.assign(4, SpriteEntry{});
    for (SpriteEntry& e : gfx.sprite_table) {
        e.width = 3;
        e.height = 32;
    }
    gfx.sprites.assign(24 * 32, 0x1A);
    gfx.sprite_start = {0};
    episode_binding.episode_tile_count = tiles;
    episode_binding.tile_behavior = behaviors;
    for (int k = 0; k < 4; k++) {
        anim[k].resize(tiles);
        for (int t = 0; t < tiles; t++)
            anim[k][t] = static_cast<uint16_t>(t);
        episode_binding.tile_anim_map[k] = anim[k].data();
    }
    const std::vector<uint8_t> file = encode_level_file(sample_level(0, 90));
    if (!load_level_bytes(file.data(), file.size(), "LEVEL90")) return false;

    virtual_clock_install(1000);
    start_emulated_time(70086);
    install_clock_slots(false);
    playfield.tile_anim_shift = 15;
    playfield.scroll_x = playfield.scroll_y = 0x2000;
    invalidate_tiles();
    ok = true;
    return ok;
}

void no_present() { ega_screen.screen_dirty = 0; }

// Argument 1: the frame is presented as in the game; 0: the presentation is left out (the tile
// drawing and the conversion into the output pixels remain).
void choose_presentation(const benchmark::State& state) {
    timing.timing_present = state.range(0) ? present_frame : no_present;
}

// A frame without the pacing wait: the previous frame's mark lies six ticks back.
void frame() {
    timing.frame_mark = pit_clock_get() - 6;
    pace_frame();
}

void BM_RefreshFullRedraw(benchmark::State& state) {
    if (!set_up()) return state.SkipWithError("no video");
    choose_presentation(state);
    int drawn = 0;
    for (auto _ : state) {
        invalidate_tiles();
        frame();
        refresh_screen();
        drawn = playfield.last_refresh.tiles_drawn;
    }
    state.counters["tiles"] = drawn;
}

void BM_RefreshOnePixelScroll(benchmark::State& state) {
    if (!set_up()) return state.SkipWithError("no video");
    choose_presentation(state);
    invalidate_tiles();
    playfield.scroll_x = 0x2000;
    for (int i = 0; i < 2; i++) {
        frame();
        refresh_screen();
    }
    int step = 256, drawn = 0;
    for (auto _ : state) {
        playfield.scroll_x += step;
        step = -step;
        frame();
        refresh_screen();
        drawn = playfield.last_refresh.tiles_drawn;
    }
    state.counters["tiles"] = drawn;
}

void BM_RefreshNothingChanged(benchmark::State& state) {
    if (!set_up()) return state.SkipWithError("no video");
    choose_presentation(state);
    invalidate_tiles();
    playfield.scroll_x = 0x2000;
    int drawn = 0;
    for (auto _ : state) {
        frame();
        refresh_screen();
        drawn = playfield.last_refresh.tiles_drawn;
    }
    state.counters["tiles"] = drawn;
}

void BM_RefreshTwentySprites(benchmark::State& state) {
    if (!set_up()) return state.SkipWithError("no video");
    choose_presentation(state);
    invalidate_tiles();
    playfield.scroll_x = 0x2000;
    int drawn = 0;
    for (auto _ : state) {
        frame();
        for (int i = 0; i < 20; i++)
            place_sprite(playfield.scroll_x + (i * 15) * 256, playfield.scroll_y + (i * 9) * 256, 0);
        refresh_screen();
        drawn = playfield.last_refresh.tiles_drawn;
    }
    state.counters["tiles"] = drawn;
}

} // namespace

BENCHMARK(BM_RefreshFullRedraw)->ArgName("present")->Arg(1)->Arg(0);
BENCHMARK(BM_RefreshOnePixelScroll)->ArgName("present")->Arg(1)->Arg(0);
BENCHMARK(BM_RefreshNothingChanged)->ArgName("present")->Arg(1)->Arg(0);
BENCHMARK(BM_RefreshTwentySprites)->ArgName("present")->Arg(1)->Arg(0);
