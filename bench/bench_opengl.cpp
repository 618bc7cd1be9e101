// Presentation through each output method at 1920x1080 (the picture filling the window), and a
// palette change: the surface's reconversion of the whole picture against the GPU palette's
// 16-colour upload. OpenGL needs a real display: run with SDL_VIDEODRIVER=x11 and DISPLAY set
// (Mesa's llvmpipe under Xvfb will do); on the dummy driver the OpenGL cases are skipped.
// Arguments: output (0 surface, 1 overlay, 2 opengl), glversion (0 1.1, 1 2.0), bilinear,
// offscreen, gpupalcycling.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/gl_renderer.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "startup/settings.h"

namespace {

bool open_output(const benchmark::State& state) {
    if (!bench_start_video()) return false;
    settings.output = static_cast<int>(state.range(0));
    settings.glversion = static_cast<int>(state.range(1));
    settings.bilinear = state.range(2) != 0;
    settings.offscreen = state.range(3) != 0;
    settings.gpupalcycling = state.range(4) != 0;
    settings.scaletype = SCALE_FILL;
    settings.windowres = Resolution{1920, 1080};
    bench_open_video();
    engine_screen.desktopSize = {1920, 1080};
    if (!set_video_mode(0xD)) return false;
    for (int i = 0; i < 384 * 200; i++)
        ega_screen.ega_pixels[i] = static_cast<uint8_t>((i / 7) & 15);
    update_region(0, 384, 200);
    return true;
}

void close_output() {
    free_output_resources();
    SDL_Quit();
    video_reset();
}

// Skips the case when the mode did not open as asked; true when it did.
bool opened_as_asked(benchmark::State& state) {
    if (!open_output(state)) {
        state.SkipWithError("the video mode could not be opened");
        return false;
    }
    if (engine_screen.active.output != state.range(0)) {
        state.SkipWithError("the output fell back to the surface (no OpenGL context?)");
        close_output();
        return false;
    }
    return true;
}

std::string label() {
    const SDL_Surface* s = engine_screen.screenSurface;
    std::string l = std::to_string(s->w) + "x" + std::to_string(s->h);
    if (engine_screen.active.output == OUTPUT_OPENGL) {
        l += gl_screen.glRenderer ? " gl2.0" : " gl1.1";
        if (gl_screen.bilinearOn) l += " bilinear";
        if (gl_screen.fboOn && gl_screen.bilinearOn) l += gl_screen.fboBlitOn ? " fbo+blit" : " fbo";
        if (gl_screen.gpuPaletteOn) l += " gpu-palette";
    }
    return l;
}

void BM_present_output(benchmark::State& state) {
    if (!opened_as_asked(state)) return;
    for (auto _ : state) {
        ega_screen.screen_dirty = 1;
        present_frame();
    }
    state.SetLabel(label());
    close_output();
}

void BM_palette_change(benchmark::State& state) {
    if (!opened_as_asked(state)) return;
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 16; ++i)
            ega_screen.palette_regs[i] = static_cast<uint8_t>((i + step) & 15);
        apply_palette();
        ++step;
    }
    state.SetLabel(label());
    close_output();
}

} // namespace

BENCHMARK(BM_present_output)
    ->ArgNames({"output", "gl", "bilinear", "offscreen", "gpupal"})
    ->Args({OUTPUT_SURFACE, 0, 0, 0, 0})
    ->Args({OUTPUT_OVERLAY, 0, 0, 0, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_1_1, 0, 0, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_1_1, 1, 0, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_1_1, 1, 1, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_2_0, 0, 0, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_2_0, 0, 0, 1})
    ->Args({OUTPUT_OPENGL, GLVERSION_2_0, 1, 0, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_2_0, 1, 1, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_2_0, 1, 1, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_palette_change)
    ->ArgNames({"output", "gl", "bilinear", "offscreen", "gpupal"})
    ->Args({OUTPUT_SURFACE, 0, 0, 0, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_2_0, 0, 0, 0})
    ->Args({OUTPUT_OPENGL, GLVERSION_2_0, 0, 0, 1})
    ->Unit(benchmark::kMicrosecond);
