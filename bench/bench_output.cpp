// Conversion costs paid by the drawing operations: the visible 320x200 picture, a palette change
// (all 0x60000 pixels) and a redraw of all 2000 text cells, on 16- and 32-bit surfaces.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "bench_support.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "pc/console.h"
#include "startup/settings.h"

namespace {

// Fills the whole pixel buffer with colours 0 to 15 in runs of seven, moved on by one for each 384
// pixels: pixel 384 gets (54 + 1) & 15 = 7. The caller closes the returned surface; null means
// none was opened.
SDL_Surface* open_output(int bits) {
    SDL_Surface* s = bench_open_surface_output(bits);
    if (!s) return nullptr;
    for (int i = 0; i < EGA_SIZE; ++i)
        ega_screen.ega_pixels[i] = uint8_t((i / 7 + i / 384) & 15);
    return s;
}

void BM_update_visible_picture(benchmark::State& state) {
    SDL_Surface* s = open_output(int(state.range(0)));
    if (!s) {
        state.SkipWithError("no surface");
        return;
    }
    // Rows lie 384 pixels apart while 320 are converted, so each row leaves 64 pixels out.
    engine_screen.dims.pitch = 384;
    for (auto _ : state) {
        update_region(0, 320, 200);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 320 * 200);
    bench_close_surface_output(s);
}

void BM_apply_palette(benchmark::State& state) {
    SDL_Surface* s = open_output(int(state.range(0)));
    if (!s) {
        state.SkipWithError("no surface");
        return;
    }
    // Rotates the registers one place per round, so each call applies a palette that differs from
    // the last: at step 1 register 0 holds 1 and register 15 holds 0.
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i)
            ega_screen.palette_regs[i] = uint8_t((i + step) & 15); // a palette cycle
        ++step;
        apply_palette();
        benchmark::ClobberMemory();
    }
    // The rotated registers are global and would otherwise outlast this case.
    ega_reset();
    state.SetItemsProcessed(state.iterations() * EGA_SIZE);
    bench_close_surface_output(s);
}

void BM_redraw_text_cells(benchmark::State& state) {
    SDL_Surface* s = open_output(int(state.range(0)));
    if (!s) {
        state.SkipWithError("no surface");
        return;
    }
    display_params_for(true, false, display);
    engine_screen.dims.clientRect = {0, 0, 720, 400};
    engine_screen.dims.pitch = 720;
    // Each cell is a character byte followed by an attribute byte. Cell 300 gets character 44 and
    // attribute 3900 & 0x7F = 60.
    for (int i = 0; i < TEXT_ROWS * TEXT_COLS; ++i) {
        text_console.text_cells[i * 2] = uint8_t(i);
        text_console.text_cells[i * 2 + 1] = uint8_t(i * 13 & 0x7F); // no blinking cells: all are drawn
    }
    for (auto _ : state) {
        update_text_cells(0, 0, TEXT_COLS, TEXT_ROWS);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TEXT_ROWS * TEXT_COLS);
    bench_close_surface_output(s);
}

} // namespace

// The argument is the surface depth in bits per pixel.
BENCHMARK(BM_update_visible_picture)->Arg(16)->Arg(32);
BENCHMARK(BM_apply_palette)->Arg(16)->Arg(32);
BENCHMARK(BM_redraw_text_cells)->Arg(16)->Arg(32);
