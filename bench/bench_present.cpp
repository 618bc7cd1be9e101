// One presentation of the graphics picture through the surface and the overlay, at scale 2 in
// a window and stretched to a 1920x1080 picture (SDL's dummy driver, a 32-bit screen).
// Arguments: output 0 surface, 1 overlay; fullhd 1 for a 1920x1080 window filled by the picture.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_support.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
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

void BM_present_frame(benchmark::State& state) {
    int output = static_cast<int>(state.range(0));
    bool full_hd = state.range(1) != 0;
    if (!open_picture(output, full_hd)) {
        state.SkipWithError("the video mode could not be opened");
        return;
    }
    if (engine_screen.active.output != output) {
        state.SkipWithError("the output fell back to the surface");
        free_output_resources();
        SDL_Quit();
        return;
    }
    for (auto _ : state) {
        ega_screen.screen_dirty = 1;
        present_frame();
    }
    const SDL_Rect& r = engine_screen.dims.displayRect;
    state.SetLabel(std::to_string(r.w) + "x" + std::to_string(r.h));
    free_output_resources();
    SDL_Quit();
}

BENCHMARK(BM_present_frame)
    ->ArgNames({"output", "fullhd"})
    ->Args({OUTPUT_SURFACE, 0})
    ->Args({OUTPUT_SURFACE, 1})
    ->Args({OUTPUT_OVERLAY, 0})
    ->Args({OUTPUT_OVERLAY, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
