// The OpenGL output method: the window opens with SDL_OPENGL and the renderer of
// gl_renderer.h checks the context, creates its objects and presents each frame. Every failure
// is logged there and the display is reopened as a software surface.
#include <SDL.h>

#include "cquarrions_gfx/gl_renderer.h"
#include "cquarrions_gfx/video_backend.h"
#include "startup/host.h"
#include "startup/settings.h"

namespace {

// The attributes must be in place before the first SDL_SetVideoMode with SDL_OPENGL.
void set_gl_attributes() {
    SDL_GL_LoadLibrary(nullptr);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 2);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 2);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 2);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifndef __EMSCRIPTEN__ // emscripten's SDL has no swap control (and no OpenGL output is offered there)
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, settings.vsync ? 1 : 0);
#endif
}

Uint32 mode_flags(const ActiveVideoSettings&) { return SDL_OPENGL; }

// RGBA bytes (the GPU palette path stores colour numbers and never maps colours).
void map_colour(const Rgb& c, uint8_t* entry) {
    entry[0] = c.r;
    entry[1] = c.g;
    entry[2] = c.b;
    entry[3] = 0;
}

void free_staging() {
    if (engine_screen.secondarySurface) {
        SDL_FreeSurface(engine_screen.secondarySurface);
        engine_screen.secondarySurface = nullptr;
    }
}

// Bilinear filtering without a framebuffer object uploads the picture scaled by the integer
// factor, composed in a staging surface first.
bool open_gl() {
    const GlScreen& g = gl_screen;
    if (g.bilinearOn && !g.fboOn) {
        const SDL_Rect& s = engine_screen.dims.scaledClientRect;
        engine_screen.secondarySurface = SDL_CreateRGBSurface(0, s.w, s.h, 8 * engine_screen.bytesPerPixel,
                                                              0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
        if (!engine_screen.secondarySurface) {
            host_log(LOG_ERROR,
                     "Couldn't create secondary screen surface: %s\nReverting to software surface.\n",
                     SDL_GetError());
            return false;
        }
    }
    return create_gl_objects();
}

void close_gl() {
    free_gl_objects();
    free_staging();
}

} // namespace

extern const VideoBackend opengl_backend = {
    set_gl_attributes, // startup
    mode_flags,        // mode_flags
    check_gl_context,  // choose_format
    map_colour,        // map_colour
    open_gl,           // open
    set_gl_viewport,   // place
    nullptr,           // prepare_frame: each frame uploads from the display start
    fill_gl_border,    // fill_border
    present_gl_frame,  // present
    upload_gl_palette, // set_palette
    close_gl,          // close
    gl_screen_reset,   // reset
    true,              // falls_back
    true,              // retries_failed_mode
};
