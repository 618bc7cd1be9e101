// Video modes: opening the SDL display for the emulated picture, the output objects and the
// switch between the launcher picture, text mode and the EGA graphics mode.
#include "cquarrions_gfx/video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video_backend.h"
#include "cquarrions_gfx/video_internal.h"
#include "pc/console.h"
#include "pc/input.h"
#include "startup/host.h"
#include "startup/settings.h"

EngineScreen engine_screen;

namespace {

// The first set_video_mode since video_startup always takes the full path.
bool mode_set_since_startup = false;

// The common failure of SDL_SetVideoMode: a method that allows it retries as a software
// surface, anything else ends the video output.
bool video_mode_failed() {
    if (engine_screen.backend && engine_screen.backend->retries_failed_mode) {
        host_log(LOG_ERROR, "Couldn't set video mode: %s\nReverting to software surface.\n", SDL_GetError());
        use_software_output(engine_screen.active.output);
        return open_video_mode();
    }
    host_log(LOG_ERROR, "Couldn't set video mode: %s\n", SDL_GetError());
    host_close_sdl();
    engine_screen.screenSurface = nullptr;
    return false;
}

// Reopens the display as a software surface after an output object could not be created.
bool fall_back_to_surface() {
    if (!engine_screen.backend || !engine_screen.backend->falls_back) return false;
    free_output_resources();
    use_software_output(engine_screen.active.output);
    if (!open_video_mode()) return false;
    return create_output_resources();
}

// Steps shared by both paths of set_video_mode once the SDL mode and its objects exist.
void finish_video_setup() {
    compute_display_rects(display_letterbox());
    fill_border();
    apply_palette();
    prepare_frame();
}

[[noreturn]] void video_mode_assertion_failed(const char* file, int line) {
    std::fprintf(stderr, "%s:%d: Assertion failed: %s\n", file, line,
                 "(vidMode == -1) || (vidMode == 3) || (vidMode == 0xD)");
    std::abort();
}

} // namespace

void video_reset() {
    output_reset();
    video_backends_reset();
    engine_screen = EngineScreen{};
    reset_text_blink();
    mode_set_since_startup = false;
    release_window_icon();
}

bool video_startup() {
    engine_screen.screenSurface = nullptr;
    engine_screen.secondarySurface = nullptr;
    if (engine_screen.backend && engine_screen.backend->reset) engine_screen.backend->reset();
    // SDL's video information lives only until the next SDL_SetVideoMode (a failed one frees its
    // pixel format), so the numbers are copied out now.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info) {
        engine_screen.desktopDepth = info->vfmt ? info->vfmt->BitsPerPixel : 0;
        engine_screen.desktopSize = {info->current_w, info->current_h};
    }
    const VideoBackend& wanted = video_backend_for(settings.output);
    if (wanted.startup) wanted.startup();
    reset_page_state(); // page 0 shown, origins and draw_offset 0
    reset_text_blink();
    mode_set_since_startup = false;
    return true;
}

bool open_video_mode() {
    ActiveVideoSettings& a = engine_screen.active;
    engine_screen.backend = &video_backend_for(a.output);
    const VideoBackend& b = *engine_screen.backend;
    Uint32 flags = b.mode_flags(a);
    if (a.fullscreen) flags |= SDL_FULLSCREEN;
    const IntSize& size = a.fullscreen ? engine_screen.fullscreenSize : engine_screen.windowSize;

    engine_screen.screenSurface = SDL_SetVideoMode(size.w, size.h, engine_screen.desktopDepth, flags);
    if (!engine_screen.screenSurface) return video_mode_failed();

    set_window_caption_and_icon();
    engine_screen.indexedOutput = false;
    if (!b.choose_format()) {
        use_software_output(a.output);
        return open_video_mode();
    }
    prepare_output_pixels();
    return true;
}

bool reopen_video_mode() {
    // Keep full screen, the surface kind and the output method's flags of the mode open now.
    Uint32 kept = SDL_FULLSCREEN | SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (engine_screen.backend) kept |= engine_screen.backend->mode_flags(engine_screen.active);
    Uint32 flags = engine_screen.screenSurface ? engine_screen.screenSurface->flags & kept : 0;
    const IntSize& size = (flags & SDL_FULLSCREEN) ? engine_screen.fullscreenSize : engine_screen.windowSize;
    engine_screen.screenSurface = SDL_SetVideoMode(size.w, size.h, engine_screen.desktopDepth, flags);
    if (!engine_screen.screenSurface) return video_mode_failed();
    return true;
}

bool create_output_resources() {
    const VideoBackend* b = engine_screen.backend;
    if (!b || !b->open || b->open()) return true;
    return fall_back_to_surface();
}

void free_output_resources() {
    const VideoBackend* b = engine_screen.backend;
    if (b && b->close) b->close();
}

bool init_video() {
    free_output_resources();
    fill_active_video_settings();
    compute_geometry();
    compute_window_sizes();
    if (!open_video_mode()) return false;
    if (!create_output_resources()) return false;
    finish_video_setup();
    set_mouse_grab(ega_screen.vidMode != -1 && engine_screen.active.fullscreen && settings.autolock);
    return true;
}

bool set_video_mode(int mode) {
    bool full = !mode_set_since_startup || ((ega_screen.vidMode == -1) != (mode == -1));
    mode_set_since_startup = true;
    if (full) {
        reset_screen_state(mode);
        return init_video();
    }
    // Between text and graphics mode the window, full screen and output method stay; only
    // the geometry, the SDL mode of the same flags and the output objects are rebuilt.
    free_output_resources();
    reset_screen_state(mode);
    compute_geometry();
    compute_window_sizes();
    if (!reopen_video_mode()) return false;
    if (!create_output_resources()) return false;
    finish_video_setup();
    return true;
}

void reset_screen_state(int mode) {
    if (mode == 3)
        console_clear();
    else if (mode == 0xD)
        std::memset(ega_screen.ega_pixels, 0, sizeof ega_screen.ega_pixels);
    else if (mode != -1)
        video_mode_assertion_failed("src/cquarrions_gfx/video.cpp", __LINE__);
    ega_screen.vidMode = static_cast<int16_t>(mode);
    ega_screen.display_start = 0;
    ega_screen.pel_pan = 0;
    for (int i = 0; i < 16; i++)
        ega_screen.palette_regs[i] = static_cast<uint8_t>(i);
    ega_screen.border_colour = 0;
}
