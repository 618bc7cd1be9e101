// Stands in for the OpenGL output method until the OpenGL renderer exists: the context
// attributes are set at start-up and the window opens with SDL_OPENGL, but every context is
// rejected, so OpenGL output falls back to the software surface.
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
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, settings.vsync ? 1 : 0);
}

Uint32 mode_flags(const ActiveVideoSettings&) { return SDL_OPENGL; }

bool check_gl_context() {
    host_log(LOG_ERROR, "OpenGL output is not available.\nReverting to software surface.\n");
    return false;
}

// RGBA bytes.
void map_colour(const Rgb& c, uint8_t* entry) {
    entry[0] = c.r;
    entry[1] = c.g;
    entry[2] = c.b;
    entry[3] = 0;
}

// No OpenGL objects yet: the display is reopened as a software surface.
bool create_gl_objects() { return false; }

} // namespace

extern const VideoBackend opengl_backend = {
    set_gl_attributes, // startup
    mode_flags,        // mode_flags
    check_gl_context,  // choose_format
    map_colour,        // map_colour
    create_gl_objects, // open
    nullptr,           // place
    nullptr,           // prepare_frame
    nullptr,           // fill_border
    nullptr,           // present
    nullptr,           // set_palette
    nullptr,           // close
    true,              // falls_back
    true,              // retries_failed_mode
};
