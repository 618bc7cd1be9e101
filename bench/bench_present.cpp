// One presentation of the graphics picture through the surface and the overlay, at scale 2 in
// a window (672x414) and stretched to a 1920x1080 window (SDL's dummy driver, a 32-bit screen),
// beside a memcpy of the same window bytes, and the surface's stretch alone: our scaler and
// SDL_SoftStretch, which gives the same pixels.
// Arguments: output 0 surface, 1 overlay; fullhd 1 for a 1920x1080 window filled by the picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/scale_nearest.h"
#include "cquarrions_gfx/video.h"
#include "startup/settings.h"

namespace {

// Opens mode 0xD with the given output, boxed at scale 2 or filling a 1920x1080 window.
bool open_picture(int output, bool full_hd) {
    if (!bench_start_video()) return false;
    settings.output = output;
    settings.scaletype = full_hd ? SCALE_FILL : SCALE_BOXED;
    settings.windowres = full_hd ? Resolution{1920, 1080} : Resolution{0, 0};
    bench_open_video();
    engine_screen.desktopSize = {1920, 1080};
    if (!set_video_mode(0xD)) return false;
    for (int i = 0; i < 384 * 200; i++)
        ega_screen.ega_pixels[i] = static_cast<uint8_t>((i / 7) & 15);
    update_region(0, 384, 200);
    return true;
}

void close_picture() {
    free_output_resources();
    SDL_Quit();
    video_reset();
}

std::string size_label(const SDL_Surface* s) { return std::to_string(s->w) + "x" + std::to_string(s->h); }

void BM_present_frame(benchmark::State& state) {
    int output = static_cast<int>(state.range(0));
    bool full_hd = state.range(1) != 0;
    if (!open_picture(output, full_hd)) {
        state.SkipWithError("the video mode could not be opened");
        return;
    }
    if (engine_screen.active.output != output) {
        state.SkipWithError("the output fell back to the surface");
        close_picture();
        return;
    }
    for (auto _ : state) {
        ega_screen.screen_dirty = 1;
        present_frame();
    }
    const SDL_Surface* s = engine_screen.screenSurface;
    state.SetBytesProcessed(state.iterations() * int64_t{s->pitch} * s->h);
    state.SetLabel(size_label(s));
    close_picture();
}

// A memcpy of as many bytes as the window surface holds: the floor for any presentation.
void BM_memcpy_window(benchmark::State& state) {
    bool full_hd = state.range(0) != 0;
    if (!open_picture(OUTPUT_SURFACE, full_hd)) {
        state.SkipWithError("the video mode could not be opened");
        return;
    }
    SDL_Surface* s = engine_screen.screenSurface;
    const size_t bytes = size_t(s->pitch) * s->h;
    std::vector<uint8_t> frame(bytes, 0x5A);
    for (auto _ : state) {
        std::memcpy(s->pixels, frame.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
    state.SetLabel(size_label(s));
    close_picture();
}

// The surface output's stretch of the visible picture into imageRect alone: 1 our scaler,
// 0 SDL_SoftStretch.
void BM_stretch(benchmark::State& state) {
    bool ours = state.range(0) != 0;
    bool full_hd = state.range(1) != 0;
    if (!open_picture(OUTPUT_SURFACE, full_hd)) {
        state.SkipWithError("the video mode could not be opened");
        return;
    }
    SDL_Surface* screen = engine_screen.screenSurface;
    const DisplayDims& d = engine_screen.dims;
    NearestMaps maps;
    for (auto _ : state) {
        if (ours) {
            stretch_nearest(engine_screen.secondarySurface, d.clientRect, screen, d.imageRect, maps);
        } else {
            SDL_Rect src = d.clientRect, dst = d.imageRect;
            SDL_SoftStretch(engine_screen.secondarySurface, &src, screen, &dst);
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(d.imageRect.w) + "x" + std::to_string(d.imageRect.h) + " in " +
                   size_label(screen));
    close_picture();
}

} // namespace

BENCHMARK(BM_present_frame)
    ->ArgNames({"output", "fullhd"})
    ->Args({OUTPUT_SURFACE, 0})
    ->Args({OUTPUT_SURFACE, 1})
    ->Args({OUTPUT_OVERLAY, 0})
    ->Args({OUTPUT_OVERLAY, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_memcpy_window)->ArgNames({"fullhd"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stretch)
    ->ArgNames({"ours", "fullhd"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);
