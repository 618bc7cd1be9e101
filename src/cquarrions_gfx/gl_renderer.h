// The OpenGL renderer behind the opengl output method: the context checks, the textures,
// shaders, display lists and framebuffer object of the two generations (1.1 fixed function,
// 2.0 / ES 2.0 shaders), and the per-frame presentation.
#pragma once
#include <cstdint>

#include "cquarrions_gfx/gl_api.h"
#include "cquarrions_gfx/video.h"

// One vertex: x, y, z, u, v (20-byte stride); a quad is four of them drawn as the triangles
// 0, 1, 2 and 1, 2, 3.
struct GlQuad {
    float v[4][5];
};

// The renderer's state; every name is 0 while no OpenGL objects exist.
struct GlScreen {
    int glRenderer = 0; // 0: OpenGL 1.1 path, 1: OpenGL 2.0 / ES 2.0 path
    bool bilinearOn = false;
    bool fboOn = false;     // offscreen and GL_EXT_framebuffer_object (used only with bilinearOn)
    bool fboBlitOn = false; // fboOn and GL_EXT_framebuffer_blit
    bool gpuPaletteOn = false;
    GLuint mainTexture = 0;
    GLenum mainTextureFormat = 0;
    int mainTextureWidth = 0;
    int mainTextureHeight = 0;
    GLuint fboTexture = 0;
    GLuint paletteTexture = 0;
    GLuint framebuffer = 0;
    // The framebuffer that stands for the window: 0 with classic SDL; sdl12-compat draws the
    // program into a framebuffer object of its own and shows that at each swap.
    GLuint windowFramebuffer = 0;
    GLuint displayLists = 0;
    int displayListCount = 0;
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLint a_position = -1;
    GLint a_texCoord = -1;
    GLint s_texture = -1;
    GLint s_palette = -1;
    GLint i_ispaletted = -1;
    GlQuad pictureQuad = {};
    GlQuad fboQuad = {};
    // The functions found in the current context, and how they are found.
    GlApi api = {};
    GlLookup lookup = nullptr; // null: SDL_GL_GetProcAddress
};

extern GlScreen gl_screen;
void gl_screen_reset();

// ---- Rules without a context

// The smallest power of two greater than n (p2(320) = 512, p2(256) = 512); 1 for n <= 0.
int gl_p2(int n);
// The path a context of this version string serves for the glversion setting: 0 (1.1), 1 (2.0),
// or -1 when the string does not begin with "major.minor" or the version is too old.
int gl_choose_renderer(const char* version, int glversion);
// Whether the blank-separated list holds the name as a whole token.
bool gl_has_extension(const char* extensions, const char* name);

// The texture sizes for a picture geometry: mainTexture, and fboTexture on the framebuffer path
// (0 x 0 otherwise).
struct GlTextureSizes {
    int main_w, main_h;
    bool main_linear;
    int fbo_w, fbo_h;
};
GlTextureSizes gl_texture_sizes(const DisplayDims& d, bool bilinear, bool fbo_path);
// The picture quad for the mainTexture of main_w x main_h, and the quad that draws the
// framebuffer texture of fbo_w x fbo_h to the window.
GlQuad gl_picture_quad(const DisplayDims& d, bool bilinear, bool fbo_path, int main_w, int main_h);
GlQuad gl_fbo_quad(int fbo_w, int fbo_h, const DisplayDims& d);
// The palette-texture coordinate at which the fragment shader samples colour number n.
float gl_palette_coordinate(int n);

extern const char* const gl_vertex_shader_source;
extern const char* const gl_fragment_shader_source;

// ---- Operations in a current context

// Right after SDL_SetVideoMode with SDL_OPENGL: the version and extension checks, the path and
// the pixel format (bytesPerPixel, indexedOutput). False: logged, fall back to the surface.
bool check_gl_context();
// Creates the objects for the current geometry. False: logged, fall back to the surface.
bool create_gl_objects();
void free_gl_objects();
void set_gl_viewport();
void fill_gl_border();
void present_gl_frame();
void upload_gl_palette();
