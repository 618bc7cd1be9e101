// The choice of the output method: the only code that tells the values of the `output`
// setting apart. A new method adds its table here and in a file of its own.
#include "cquarrions_gfx/video_backend.h"

#include "startup/settings.h"

#include <initializer_list>

// One table per method, each defined in the method's own file.
extern const VideoBackend surface_backend; // video_surface.cpp
extern const VideoBackend overlay_backend; // video_overlay.cpp
extern const VideoBackend opengl_backend;  // video_opengl.cpp

const VideoBackend& video_backend_for(int output) {
#ifdef __EMSCRIPTEN__
    // In a page the canvas is drawn through the software surface only.
    (void)output;
    return surface_backend;
#endif
    switch (output) {
    case OUTPUT_OVERLAY:
        return overlay_backend;
    case OUTPUT_OPENGL:
        return opengl_backend;
    default:
        return surface_backend;
    }
}

void video_backends_reset() {
    for (const VideoBackend* b : {&surface_backend, &overlay_backend, &opengl_backend})
        if (b->reset) b->reset();
}

void use_software_output(int& output) { output = OUTPUT_SURFACE; }
