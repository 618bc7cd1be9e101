// Video modes: opening the SDL display for the emulated picture, the output objects and the
// switch between the launcher picture, text mode and the EGA graphics mode.
#include "cquarrions_gfx/video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video_internal.h"
#include "pc/console.h"
#include "pc/input.h"
#include "startup/host.h"
#include "startup/settings.h"

EngineScreen engine_screen;
TextBlinkPhases text_blink_phases = {1, 1};

namespace {

// The first set_video_mode since video_startup always takes the full path.
bool mode_set_since_startup = false;

int desktop_depth() {
    const SDL_VideoInfo* info = engine_screen.videoInfo;
    return info && info->vfmt ? info->vfmt->BitsPerPixel : 0;
}

// Stands in for the OpenGL renderer's context check until that renderer exists: every
// context is rejected, so OpenGL output falls back to the software surface.
bool check_gl_context_stand_in() {
    host_log(LOG_ERROR, "OpenGL output is not available.\nReverting to software surface.\n");
    return false;
}

// The common failure of SDL_SetVideoMode: OpenGL output retries as a software surface,
// anything else ends the video output.
bool video_mode_failed() {
    if (engine_screen.active.output == OUTPUT_OPENGL) {
        host_log(LOG_ERROR, "Couldn't set video mode: %s\nReverting to software surface.\n", SDL_GetError());
        engine_screen.active.output = OUTPUT_SURFACE;
        return open_video_mode();
    }
    host_log(LOG_ERROR, "Couldn't set video mode: %s\n", SDL_GetError());
    SDL_CloseAudio();
    SDL_Quit();
    engine_screen.screenSurface = nullptr;
    return false;
}

// Reopens the display as a software surface after an output object could not be created.
bool fall_back_to_surface() {
    if (engine_screen.active.output == OUTPUT_SURFACE) return false;
    free_output_resources();
    engine_screen.active.output = OUTPUT_SURFACE;
    if (!open_video_mode()) return false;
    return create_output_resources();
}

// Steps shared by both paths of set_video_mode once the SDL mode and its objects exist.
void finish_video_setup() {
    compute_display_rects(display_letterbox());
    fill_border();
    apply_palette();
    if (engine_screen.active.output == OUTPUT_SURFACE) rebuild_window_surface();
}

[[noreturn]] void video_mode_assertion_failed(const char* file, int line) {
    std::fprintf(stderr, "%s:%d: Assertion failed: %s\n", file, line,
                 "(vidMode == -1) || (vidMode == 3) || (vidMode == 0xD)");
    std::abort();
}

} // namespace

bool video_startup() {
    engine_screen.screenSurface = nullptr;
    engine_screen.secondarySurface = nullptr;
    engine_screen.overlay = nullptr;
    engine_screen.videoInfo = SDL_GetVideoInfo();
    if (engine_screen.videoInfo)
        engine_screen.desktopSize = {engine_screen.videoInfo->current_w, engine_screen.videoInfo->current_h};
    if (settings.output == OUTPUT_OPENGL) {
        // The attributes must be in place before the first SDL_SetVideoMode with SDL_OPENGL.
        SDL_GL_LoadLibrary(nullptr);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 2);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 2);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 2);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, settings.vsync ? 1 : 0);
    }
    reset_page_state(); // page 0 shown, origins and draw_offset 0
    text_blink_phases = {1, 1};
    mode_set_since_startup = false;
    return true;
}

bool open_video_mode() {
    ActiveVideoSettings& a = engine_screen.active;
    Uint32 flags = 0;
    if (a.fullscreen) flags |= SDL_FULLSCREEN;
    if (a.output == OUTPUT_OPENGL)
        flags |= SDL_OPENGL;
    else if (a.vsync)
        flags |= SDL_HWSURFACE | SDL_DOUBLEBUF;
    const IntSize& size = a.fullscreen ? engine_screen.fullscreenSize : engine_screen.windowSize;

    engine_screen.screenSurface = SDL_SetVideoMode(size.w, size.h, desktop_depth(), flags);
    if (!engine_screen.screenSurface) return video_mode_failed();

    set_window_caption_and_icon();
    engine_screen.indexedOutput = false;
    switch (a.output) {
    case OUTPUT_OVERLAY:
        engine_screen.bytesPerPixel = 4; // one UYVY group per picture pixel
        break;
    case OUTPUT_OPENGL:
        if (!check_gl_context_stand_in()) {
            a.output = OUTPUT_SURFACE;
            return open_video_mode();
        }
        break;
    default:
        engine_screen.bytesPerPixel = engine_screen.screenSurface->format->BytesPerPixel;
        break;
    }
    prepare_output_pixels();
    return true;
}

bool reopen_video_mode() {
    // Keep full screen, OpenGL and the surface kind of the mode that is open now.
    const Uint32 kept = SDL_FULLSCREEN | SDL_OPENGL | SDL_HWSURFACE | SDL_DOUBLEBUF;
    Uint32 flags = engine_screen.screenSurface ? engine_screen.screenSurface->flags & kept : 0;
    const IntSize& size = (flags & SDL_FULLSCREEN) ? engine_screen.fullscreenSize : engine_screen.windowSize;
    engine_screen.screenSurface = SDL_SetVideoMode(size.w, size.h, desktop_depth(), flags);
    if (!engine_screen.screenSurface) return video_mode_failed();
    return true;
}

bool create_output_resources() {
    const DisplayDims& d = engine_screen.dims;
    switch (engine_screen.active.output) {
    case OUTPUT_OVERLAY:
        // Each UYVY group holds two overlay pixels of one colour: one group per picture pixel.
        engine_screen.overlay = SDL_CreateYUVOverlay(2 * d.scaledFullSize.w, d.scaledFullSize.h,
                                                     SDL_UYVY_OVERLAY, engine_screen.screenSurface);
        if (!engine_screen.overlay) {
            host_log(LOG_ERROR, "Couldn't create screen overlay: %s\nReverting to software surface.\n",
                     SDL_GetError());
            return fall_back_to_surface();
        }
        if (!overlay_layout_ready()) {
            SDL_FreeYUVOverlay(engine_screen.overlay);
            engine_screen.overlay = nullptr;
            SDL_SetError("Out of memory");
            host_log(LOG_ERROR, "Couldn't create screen overlay: %s\nReverting to software surface.\n",
                     SDL_GetError());
            return fall_back_to_surface();
        }
        return true;
    case OUTPUT_OPENGL:
        // The OpenGL objects come with the OpenGL renderer; until then the display is
        // reopened as a software surface.
        return fall_back_to_surface();
    default:
        return true;
    }
}

void free_output_resources() {
    if (engine_screen.overlay) {
        SDL_FreeYUVOverlay(engine_screen.overlay);
        engine_screen.overlay = nullptr;
    }
    release_overlay_layout();
    if (engine_screen.secondarySurface) {
        SDL_FreeSurface(engine_screen.secondarySurface);
        engine_screen.secondarySurface = nullptr;
    }
}

bool init_video() {
    free_output_resources();
    fill_active_video_settings();
    compute_geometry();
    compute_window_sizes();
    if (!open_video_mode()) return false;
    if (!create_output_resources()) return false;
    finish_video_setup();
    set_mouse_grab(vidMode != -1 && engine_screen.active.fullscreen && settings.autolock);
    return true;
}

bool set_video_mode(int mode) {
    bool full = !mode_set_since_startup || ((vidMode == -1) != (mode == -1));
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
        std::memset(ega_pixels, 0, sizeof ega_pixels);
    else if (mode != -1)
        video_mode_assertion_failed("src/cquarrions_gfx/video.cpp", __LINE__);
    vidMode = static_cast<int16_t>(mode);
    display_start = 0;
    pel_pan = 0;
    for (int i = 0; i < 16; i++)
        palette_regs[i] = static_cast<uint8_t>(i);
    border_colour = 0;
}
