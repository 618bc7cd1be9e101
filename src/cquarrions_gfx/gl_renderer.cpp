// The OpenGL renderer: context checks, object creation for both generations, border painting,
// palette upload and presentation. Every function is reached through gl_screen.api, filled by
// name from the context.
#include "cquarrions_gfx/gl_renderer.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "startup/host.h"
#include "startup/settings.h"

// Draws the emulated screen through OpenGL, with all shared state held in gl_screen.
// check_gl_context picks the path and pixel format, then create_gl_objects builds textures, quads
// and lists or shaders for the current geometry. After that set_gl_viewport, fill_gl_border and
// upload_gl_palette prepare state that present_gl_frame relies on for each frame. The picture goes
// straight to the window, through a CPU-scaled linear texture, or through an offscreen framebuffer
// that is then scaled to the window. Between calls the code keeps texture unit 0 active and the
// clear colour black.
GlScreen gl_screen;

// Forgets the names, the loaded functions and the custom lookup without deleting anything in
// OpenGL, so free_gl_objects has to run first while objects exist.
void gl_screen_reset() { gl_screen = GlScreen{}; }

const char* const gl_vertex_shader_source = "attribute vec4 a_position;\n"
                                            "attribute vec2 a_texCoord;\n"
                                            "varying vec2 v_texCoord;\n"
                                            "void main() {\n"
                                            "    gl_Position = a_position;\n"
                                            "    v_texCoord = a_texCoord;\n"
                                            "}\n";

// With i_ispaletted at 1 the texel's alpha is a colour number divided by 255, and multiplying by
// 16 turns it into a coordinate across the 16-texel palette row. Otherwise the texel is already a
// colour. OpenGL ES has no default float precision in fragment shaders, hence the guarded
// precision line.
const char* const gl_fragment_shader_source =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D s_texture;\n"
    "uniform sampler2D s_palette;\n"
    "uniform int i_ispaletted;\n"
    "void main() {\n"
    "    gl_FragColor = (i_ispaletted == 1) ? texture2D(s_palette, vec2(texture2D(s_texture, "
    "v_texCoord).a*16.0, 0.0)) : texture2D(s_texture, v_texCoord);\n"
    "}\n";

namespace {

// The corners run top left, top right, bottom left, bottom right in the picture quads, so the two
// triangles share the edge 1-2. This is the same split a four-vertex triangle strip gives, which
// lets both paths use one GlQuad.
const GLushort quad_indices[6] = {0, 1, 2, 1, 2, 3};

void* sdl_lookup(const char* name) { return SDL_GL_GetProcAddress(name); }

GlLookup lookup_function() { return gl_screen.lookup ? gl_screen.lookup : sdl_lookup; }

// gl_load_group returns the name of a function it could not find, or null when the group is
// complete. A false result makes check_gl_context give up on OpenGL.
bool load_group(GlGroup group) {
    const char* missing = gl_load_group(gl_screen.api, group, lookup_function());
    if (!missing) return true;
    host_log(LOG_ERROR, "OpenGL function %s is not available.\nReverting to software surface.\n", missing);
    return false;
}

void set_quad_vertex(GlQuad& q, int i, float x, float y, float u, float v) {
    q.v[i][0] = x;
    q.v[i][1] = y;
    q.v[i][2] = 0.0f;
    q.v[i][3] = u;
    q.v[i][4] = v;
}

// The window's bottom-up y of a rectangle given from the top.
int gl_bottom_y(const SDL_Rect& r) {
    const SDL_Surface* s = engine_screen.screenSurface;
    const int h = s ? s->h : r.y + r.h;
    return h - r.y - r.h;
}

bool fbo_path() { return gl_screen.fboOn && gl_screen.bilinearOn; }

// The visible picture within output_pixels.
const uint8_t* visible_picture() {
    return engine_screen.output_pixels +
           static_cast<size_t>(engine_screen.bytesPerPixel) * (ega_screen.display_start + ega_screen.pel_pan);
}

// Whether the visible rows lie inside output_pixels (0x60000 pixels).
bool visible_picture_fits() {
    // The sum is done in 64 bits so that a large start address cannot wrap and pass the test. With
    // a pitch of 344 and 200 rows the picture takes 68800 pixels, so the origin may be at most
    // 393216 - 68800 = 324416. When this is false, present_gl_frame skips the upload and draws
    // what the texture already holds.
    const DisplayDims& d = engine_screen.dims;
    if (!engine_screen.output_pixels || d.pitch <= 0 || d.clientRect.h <= 0) return false;
    const uint64_t origin = uint64_t(ega_screen.display_start) + ega_screen.pel_pan;
    return origin + uint64_t(d.pitch) * uint64_t(d.clientRect.h) <= EGA_SIZE;
}

void set_filters(GLint filter) {
    GlApi& gl = gl_screen.api;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void strip(const GlQuad& q) {
    GlApi& gl = gl_screen.api;
    gl.Begin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) {
        // glVertex emits the vertex with the texture coordinate current at that moment, so the
        // coordinate has to be set first.
        gl.TexCoord2f(q.v[i][3], q.v[i][4]);
        gl.Vertex3f(q.v[i][0], q.v[i][1], q.v[i][2]);
    }
    gl.End();
}

// OpenGL keeps these addresses and reads the floats only at the draw call, so the quad must
// outlive this function and stay in place. The callers pass the quads stored in gl_screen, not
// temporaries. A location of -1 means the linked program has no such attribute, and it is skipped.
void point_attributes_at(const GlQuad& q) {
    GlApi& gl = gl_screen.api;
    if (gl_screen.a_position >= 0)
        gl.VertexAttribPointer(GLuint(gl_screen.a_position), 3, GL_FLOAT, 0, 5 * sizeof(float), &q.v[0][0]);
    if (gl_screen.a_texCoord >= 0)
        gl.VertexAttribPointer(GLuint(gl_screen.a_texCoord), 2, GL_FLOAT, 0, 5 * sizeof(float), &q.v[0][3]);
}

void draw_elements() { gl_screen.api.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, quad_indices); }

// Compiles one shader; 0 on failure (logged, the shader deleted).
GLuint compile_shader(GLenum kind, const char* source) {
    GlApi& gl = gl_screen.api;
    GLuint shader = gl.CreateShader(kind);
    if (!shader) {
        host_log(LOG_ERROR, "Couldn't create shader.\n");
        return 0;
    }
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero, so a length of 1 is an empty log and only
    // 2 or more holds text.
    if (length >= 2) {
        char* text = static_cast<char*>(std::calloc(size_t(length) + 1, 1));
        if (text) gl.GetShaderInfoLog(shader, length, nullptr, text);
        host_log(LOG_ERROR, "Error compiling shader:\n%s\n", text ? text : "");
        std::free(text);
    } else {
        host_log(LOG_ERROR, "Unknown error compiling shader:\n");
    }
    gl.DeleteShader(shader);
    return 0;
}

// Compiles both shaders, links them and looks up the locations. On failure it deletes what it made
// and sets the names back to 0, so create_gl_objects can return at once and a later
// free_gl_objects does not delete them again.
bool build_program() {
    GlApi& gl = gl_screen.api;
    GlScreen& g = gl_screen;
    g.vertexShader = compile_shader(GL_VERTEX_SHADER, gl_vertex_shader_source);
    if (g.vertexShader) g.fragmentShader = compile_shader(GL_FRAGMENT_SHADER, gl_fragment_shader_source);
    if (g.vertexShader && g.fragmentShader) {
        g.program = gl.CreateProgram();
        if (!g.program) {
            host_log(LOG_ERROR, "Couldn't create shader program.\n");
        } else {
            gl.AttachShader(g.program, g.vertexShader);
            gl.AttachShader(g.program, g.fragmentShader);
            gl.LinkProgram(g.program);
            GLint ok = 0;
            gl.GetProgramiv(g.program, GL_LINK_STATUS, &ok);
            if (ok) {
                g.a_position = gl.GetAttribLocation(g.program, "a_position");
                g.a_texCoord = gl.GetAttribLocation(g.program, "a_texCoord");
                g.s_texture = gl.GetUniformLocation(g.program, "s_texture");
                g.s_palette = gl.GetUniformLocation(g.program, "s_palette");
                g.i_ispaletted = gl.GetUniformLocation(g.program, "i_ispaletted");
                return true;
            }
            GLint length = 0;
            gl.GetProgramiv(g.program, GL_INFO_LOG_LENGTH, &length);
            char* text = length > 1 ? static_cast<char*>(std::calloc(size_t(length) + 1, 1)) : nullptr;
            if (text) gl.GetProgramInfoLog(g.program, length, nullptr, text);
            host_log(LOG_ERROR, "Error linking program:\n%s\n", text ? text : "");
            std::free(text);
            gl.DeleteProgram(g.program);
            g.program = 0;
        }
    }
    // Reached on compile, creation and link failures alike. The fragment shader is 0 here if the
    // vertex shader failed, because it is not compiled in that case.
    if (g.fragmentShader) gl.DeleteShader(g.fragmentShader);
    if (g.vertexShader) gl.DeleteShader(g.vertexShader);
    g.fragmentShader = g.vertexShader = 0;
    return false;
}

// Allocates the bound texture without pixels.
void allocate_texture(GLenum format, int w, int h) {
    gl_screen.api.TexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
}

// Reserves the 16 x 1 colour row on texture unit 1, where s_palette points. Its contents are
// undefined until upload_gl_palette fills them. Nearest filtering keeps neighbouring palette
// entries from blending, and unit 0 is made active again because the other texture calls work on
// it.
void create_palette_texture() {
    GlApi& gl = gl_screen.api;
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, gl_screen.paletteTexture);
    set_filters(GL_NEAREST);
    allocate_texture(GL_RGBA, 16, 1);
    gl.ActiveTexture(GL_TEXTURE0);
}

} // namespace

// ---- Rules without a context

int gl_p2(int n) {
    // Counting the bits of n gives the next power strictly above it: 320 has 9 bits and gives 512,
    // 255 has 8 and gives 256, while 1024 has 11 and gives 2048. From 2^30 upwards the result is
    // held at 2^30, since the next power would overflow int, so there it no longer exceeds n.
    if (n <= 0) return 1;
    int bits = 0;
    for (unsigned v = unsigned(n); v; v >>= 1)
        ++bits;
    return bits >= 31 ? (1 << 30) : 1 << bits;
}

int gl_choose_renderer(const char* version, int glversion) {
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) < 2) return -1;
    // Newer versions also serve the 1.1 setting: "3.0" gives 0 here, while "1.4" under the 2.0
    // setting gives -1.
    if (glversion == GLVERSION_1_1) return (major > 1 || (major == 1 && minor >= 1)) ? 0 : -1;
    if (glversion == GLVERSION_2_0) return (major > 2 || (major == 2 && minor >= 0)) ? 1 : -1;
    return -1;
}

bool gl_has_extension(const char* extensions, const char* name) {
    if (!extensions || !name || !*name) return false;
    const size_t n = std::strlen(name);
    const char* p = extensions;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        // Comparing the length as well as the characters keeps a name from matching a longer one
        // that begins with it. Trailing blanks leave an empty token, which cannot match because
        // the name is not empty.
        if (size_t(end - p) == n && std::strncmp(p, name, n) == 0) return true;
        p = end;
    }
    return false;
}

// Bilinear without a framebuffer keeps the whole scaled picture, border included, in the main
// texture. The other modes store unscaled pixels there, with the width taken from the pitch
// because present_gl_frame uploads complete rows.
GlTextureSizes gl_texture_sizes(const DisplayDims& d, bool bilinear, bool fbo) {
    GlTextureSizes t = {};
    if (bilinear && !fbo) {
        t.main_w = gl_p2(d.scaledFullSize.w);
        t.main_h = gl_p2(d.scaledFullSize.h);
        t.main_linear = true;
        return t;
    }
    t.main_w = gl_p2(d.pitch);
    t.main_h = gl_p2(d.clientRect.h);
    if (bilinear && fbo) {
        t.fbo_w = gl_p2(d.scaledFullSize.w);
        t.fbo_h = gl_p2(d.scaledFullSize.h);
    }
    return t;
}

GlQuad gl_picture_quad(const DisplayDims& d, bool bilinear, bool fbo, int main_w, int main_h) {
    GlQuad q = {};
    // The texture already contains the scaled picture and its border, so the quad fills the
    // viewport. The c and e limits cut off the power-of-two padding: 640 texels in a 1024-wide
    // texture end at 0.625.
    if (bilinear && !fbo) {
        const float c = float(d.scaledFullSize.w) / float(main_w),
                    e = float(d.scaledFullSize.h) / float(main_h);
        set_quad_vertex(q, 0, -1, 1, 0, 0);
        set_quad_vertex(q, 1, 1, 1, c, 0);
        set_quad_vertex(q, 2, -1, -1, 0, e);
        set_quad_vertex(q, 3, 1, -1, c, e);
        return q;
    }
    // Maps the picture's place inside the full scaled area to the range -1 to 1, where y is
    // negated because OpenGL's y points up. With a height of 400, y = 10 and h = 380 give edges at
    // 0.95 and -0.95. A zero size is replaced by 1 to avoid dividing by zero. The texture limits
    // use clientRect.w, not the pitch, so pixels beyond the visible width are not shown.
    const double fw = d.scaledFullSize.w > 0 ? d.scaledFullSize.w : 1;
    const double fh = d.scaledFullSize.h > 0 ? d.scaledFullSize.h : 1;
    const SDL_Rect& r = d.scaledClientRect;
    const float x0 = float(2.0 * r.x / fw - 1), x1 = float(2.0 * (r.x + r.w) / fw - 1);
    const float y0 = float(2.0 * r.y / fh - 1), y1 = float(2.0 * (r.y + r.h) / fh - 1);
    const float a = float(d.clientRect.w) / float(main_w), b = float(d.clientRect.h) / float(main_h);
    set_quad_vertex(q, 0, x0, -y0, 0, 0);
    set_quad_vertex(q, 1, x1, -y0, a, 0);
    set_quad_vertex(q, 2, x0, -y1, 0, b);
    set_quad_vertex(q, 3, x1, -y1, a, b);
    return q;
}

// Unlike the picture quad, v = 0 belongs to the bottom edge here: the framebuffer texture was
// drawn by OpenGL and so has its lowest row first, whereas uploaded pictures have their top row
// first.
GlQuad gl_fbo_quad(int fbo_w, int fbo_h, const DisplayDims& d) {
    GlQuad q = {};
    const float c = float(d.scaledFullSize.w) / float(fbo_w), e = float(d.scaledFullSize.h) / float(fbo_h);
    set_quad_vertex(q, 0, -1, -1, 0, 0);
    set_quad_vertex(q, 1, 1, -1, c, 0);
    set_quad_vertex(q, 2, -1, 1, 0, e);
    set_quad_vertex(q, 3, 1, 1, c, e);
    return q;
}

// The result is n * 16 / 255, a little more than n / 16, so nearest sampling lands just inside
// texel n. Colour 1 gives 0.0627, where texel 1 starts at 0.0625; colour 15 gives 0.9412, where
// texel 15 starts at 0.9375.
float gl_palette_coordinate(int n) { return float(n) / 255.0f * 16.0f; }

// ---- Operations in a current context

bool check_gl_context() {
    GlScreen& g = gl_screen;
    const GlLookup lookup = g.lookup;
    // Starts from a clean state but keeps the lookup function, which the loading below still
    // needs. Object names are dropped here, not deleted.
    g = GlScreen{};
    g.lookup = lookup;
    host_log(LOG_INFO, "OpenGL context should be ready.\n");
    g.bilinearOn = engine_screen.active.bilinear;
    host_log(LOG_INFO, "%s bilinear interpolation.\n", g.bilinearOn ? "Enabling" : "Disabling");

    // glGetString is fetched alone ahead of the groups, because the version decides which groups
    // to load. The pointer is copied bytewise since C++ does not guarantee a cast from void* to a
    // function pointer.
    void* get_string = lookup_function()("glGetString");
    std::memcpy(&g.api.GetString, &get_string, sizeof get_string);
    const char* version = get_string ? reinterpret_cast<const char*>(g.api.GetString(GL_VERSION)) : nullptr;
    if (!version) {
        host_log(LOG_ERROR, "Couldn't fetch OpenGL version for context.\nReverting to software surface.\n");
        return false;
    }
    host_log(LOG_INFO, "GL version string: %s\n", version);
    const int renderer = gl_choose_renderer(version, settings.glversion);
    if (renderer < 0) {
        host_log(LOG_ERROR,
                 "Unsupported or unknown OpenGL version detected.\nReverting to software surface.\n");
        return false;
    }
    g.glRenderer = renderer;
    host_log(LOG_INFO,
             renderer == 0 ? "Using OpenGL 1.1 renderer.\n" : "Using OpenGL 2.0 / ES 2.0 renderer.\n");
    if (!load_group(GL_GROUP_COMMON) || !load_group(renderer == 0 ? GL_GROUP_1_1 : GL_GROUP_2_0))
        return false;

    const char* extensions = reinterpret_cast<const char*>(g.api.GetString(GL_EXTENSIONS));
    g.fboOn = engine_screen.active.offscreen && gl_has_extension(extensions, "GL_EXT_framebuffer_object");
    host_log(
        LOG_INFO,
        "%s offscreen rendering (via a framebuffer object)\nif bilinear interpolation is also enabled.\n",
        g.fboOn ? "Enabling" : "Disabling");
    if (g.fboOn) {
        if (!load_group(GL_GROUP_FBO)) return false;
        g.fboBlitOn = gl_has_extension(extensions, "GL_EXT_framebuffer_blit");
        if (g.fboBlitOn) {
            host_log(LOG_INFO, "Framebuffer object blitting is supported.\n");
            if (!load_group(GL_GROUP_BLIT)) return false;
        }
    }
    // Palette cycling needs the shader path and a main texture of colour numbers. Bilinear without
    // a framebuffer rules it out: that texture holds scaled pixels and is filtered linearly, and
    // blending two colour numbers would yield an unrelated third colour.
    g.gpuPaletteOn = renderer == 1 && settings.gpupalcycling && !(g.bilinearOn && !g.fboOn);
    host_log(LOG_INFO, "%s GPU palette cycling.\n", g.gpuPaletteOn ? "Enabling" : "Disabling");
    // The rest of the graphics code has to produce pixels in this form: one byte per colour number
    // for the shader lookup, or four bytes of finished colour. visible_picture uses the same size
    // to turn pixel offsets into byte offsets.
    engine_screen.indexedOutput = g.gpuPaletteOn;
    engine_screen.bytesPerPixel = g.gpuPaletteOn ? 1 : 4;
    return true;
}

bool create_gl_objects() {
    GlScreen& g = gl_screen;
    GlApi& gl = g.api;
    const DisplayDims& d = engine_screen.dims;
    const bool fbo = fbo_path();

    gl.ClearColor(0, 0, 0, 1);
    if (g.glRenderer == 0) {
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
    } else {
        if (!build_program()) return false;
        gl.UseProgram(g.program);
    }
    // GL_ALPHA stores one byte per texel and delivers it as alpha, which is where the fragment
    // shader looks for the colour number.
    g.mainTextureFormat = g.gpuPaletteOn ? GL_ALPHA : GL_RGBA;
    GLint max_size = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    const GlTextureSizes t = gl_texture_sizes(d, g.bilinearOn, fbo);
    g.mainTextureWidth = t.main_w;
    g.mainTextureHeight = t.main_h;

    if (!fbo) {
        gl.GenTextures(1, &g.mainTexture);
        if (g.gpuPaletteOn) gl.GenTextures(1, &g.paletteTexture);
        gl.BindTexture(GL_TEXTURE_2D, g.mainTexture);
        set_filters(g.bilinearOn ? GL_LINEAR : GL_NEAREST);
        // The size is tested before any storage is requested. Since gl_p2 goes strictly above its
        // argument, a picture 1024 wide already needs a limit of 2048.
        if (t.main_w > max_size || t.main_h > max_size) {
            host_log(LOG_ERROR, "Maximum OpenGL texture size exceeded.\n");
            free_gl_objects();
            return false;
        }
        allocate_texture(g.mainTextureFormat, t.main_w, t.main_h);
        g.pictureQuad = gl_picture_quad(d, g.bilinearOn, false, t.main_w, t.main_h);
        if (g.glRenderer == 0) {
            g.displayLists = gl.GenLists(1);
            g.displayListCount = 1;
            gl.NewList(g.displayLists, GL_COMPILE);
            // The clear is recorded only for bilinear mode. Without it present_gl_frame clears and
            // paints the border itself before calling the list, and a clear here would wipe that
            // out.
            if (g.bilinearOn) gl.Clear(GL_COLOR_BUFFER_BIT);
            gl.Enable(GL_TEXTURE_2D);
            strip(g.pictureQuad);
            gl.Disable(GL_TEXTURE_2D);
            gl.EndList();
        }
    } else {
        // The window is whatever framebuffer is bound now, before ours is first bound.
        GLint window = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &window);
        g.windowFramebuffer = window > 0 ? GLuint(window) : 0;
        gl.GenFramebuffersEXT(1, &g.framebuffer);
        gl.GenTextures(1, &g.mainTexture);
        gl.GenTextures(1, &g.fboTexture);
        if (g.gpuPaletteOn) gl.GenTextures(1, &g.paletteTexture);
        if (g.glRenderer == 0) {
            g.displayLists = gl.GenLists(2);
            g.displayListCount = 2;
        }
        gl.BindTexture(GL_TEXTURE_2D, g.fboTexture);
        set_filters(GL_LINEAR);
        if (t.fbo_w > max_size || t.fbo_h > max_size) {
            host_log(LOG_ERROR, "Maximum OpenGL texture size exceeded.\n");
            free_gl_objects();
            return false;
        }
        allocate_texture(GL_RGBA, t.fbo_w, t.fbo_h);
        gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, g.framebuffer);
        gl.FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, g.fboTexture,
                                   0);
        if (gl.CheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
            host_log(LOG_ERROR, "Framebuffer configuration has failed.\n");
            // The window is bound again before cleanup. On success our framebuffer stays bound
            // until present_gl_frame or free_gl_objects switches back.
            gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, g.windowFramebuffer);
            free_gl_objects();
            return false;
        }
        // A blit copies the framebuffer to the window directly, so the second quad and its list
        // are needed only without it.
        if (!g.fboBlitOn) {
            g.fboQuad = gl_fbo_quad(t.fbo_w, t.fbo_h, d);
            if (g.glRenderer == 0) {
                gl.NewList(g.displayLists + 1, GL_COMPILE);
                gl.Clear(GL_COLOR_BUFFER_BIT);
                gl.Enable(GL_TEXTURE_2D);
                strip(g.fboQuad);
                gl.Disable(GL_TEXTURE_2D);
                gl.EndList();
            }
        }
        gl.BindTexture(GL_TEXTURE_2D, g.mainTexture);
        set_filters(GL_NEAREST);
        allocate_texture(g.mainTextureFormat, t.main_w, t.main_h);
        g.pictureQuad = gl_picture_quad(d, true, true, t.main_w, t.main_h);
        if (g.glRenderer == 0) {
            gl.NewList(g.displayLists, GL_COMPILE);
            // The offscreen pass covers the full scaled size, not the window's display rectangle.
            // Saving and restoring the viewport inside the list leaves the window's viewport
            // intact for the second pass.
            gl.PushAttrib(GL_VIEWPORT_BIT);
            gl.Viewport(0, 0, d.scaledFullSize.w, d.scaledFullSize.h);
            gl.Enable(GL_TEXTURE_2D);
            strip(g.pictureQuad);
            gl.Disable(GL_TEXTURE_2D);
            gl.PopAttrib();
            gl.EndList();
        }
    }

    if (g.glRenderer == 1) {
        // The uniforms below go to the program made current by glUseProgram above, and the
        // attribute pointers need pictureQuad, which both branches have filled by now. Sampler
        // values are texture unit numbers: 0 for the picture, 1 for the palette.
        point_attributes_at(g.pictureQuad);
        if (g.a_position >= 0) gl.EnableVertexAttribArray(GLuint(g.a_position));
        if (g.a_texCoord >= 0) gl.EnableVertexAttribArray(GLuint(g.a_texCoord));
        gl.Uniform1i(g.s_texture, 0);
        gl.Uniform1i(g.s_palette, 1);
        gl.Uniform1i(g.i_ispaletted, g.gpuPaletteOn ? 1 : 0);
        if (g.gpuPaletteOn) create_palette_texture();
    }
    return true;
}

// Also serves half-finished setups: names still at 0 and functions that were not loaded are
// skipped, and clearing the names makes a repeated call harmless. The mode flags and loaded
// functions stay, so create_gl_objects can run again in the same context.
void free_gl_objects() {
    GlScreen& g = gl_screen;
    GlApi& gl = g.api;
    if (g.framebuffer && gl.DeleteFramebuffersEXT) {
        // Deleting a bound framebuffer would bind 0, which is not the window under sdl12-compat.
        if (gl.BindFramebufferEXT) gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, g.windowFramebuffer);
        gl.DeleteFramebuffersEXT(1, &g.framebuffer);
    }
    const GLuint textures[3] = {g.mainTexture, g.fboTexture, g.paletteTexture};
    for (GLuint t : textures)
        if (t && gl.DeleteTextures) gl.DeleteTextures(1, &t);
    if (g.glRenderer == 1) {
        if (gl.UseProgram) gl.UseProgram(0);
        if (g.program && gl.DeleteProgram) gl.DeleteProgram(g.program);
        if (g.fragmentShader && gl.DeleteShader) gl.DeleteShader(g.fragmentShader);
        if (g.vertexShader && gl.DeleteShader) gl.DeleteShader(g.vertexShader);
    } else if (g.displayLists && gl.DeleteLists) {
        gl.DeleteLists(g.displayLists, g.displayListCount);
    }
    g.framebuffer = g.mainTexture = g.fboTexture = g.paletteTexture = 0;
    g.program = g.fragmentShader = g.vertexShader = 0;
    g.displayLists = 0;
    g.displayListCount = 0;
}

void set_gl_viewport() {
    GlApi& gl = gl_screen.api;
    if (!gl.Viewport) return;
    const SDL_Rect& r = engine_screen.dims.displayRect;
    gl.Viewport(r.x, gl_bottom_y(r), r.w, r.h);
    // glClear ignores the viewport but obeys the scissor rectangle. present_gl_frame uses this
    // rectangle to limit the border colour to the display area when bilinear is off.
    if (!gl_screen.bilinearOn) gl.Scissor(r.x, gl_bottom_y(r), r.w, r.h);
}

void fill_gl_border() {
    GlScreen& g = gl_screen;
    GlApi& gl = g.api;
    // Without bilinear the border is repainted in each frame, so there is nothing to prepare. With
    // it the colour stays in the framebuffer or main texture, because frames overwrite only the
    // picture's rectangle; this has to run again after the objects are recreated or the border
    // colour changes.
    if (!g.bilinearOn || !gl.ClearColor) return;
    const Rgb& c = standard_colours[ega_screen.border_colour & 15];
    gl.ClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    if (fbo_path()) gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, g.framebuffer);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    if (!fbo_path()) {
        // The texture's area around the picture takes the border colour from the cleared window.
        const SDL_Rect& img = engine_screen.dims.imageRect;
        const int w = img.w, h = img.h;
        if (w > 0 && h > 0) {
            gl.BindTexture(GL_TEXTURE_2D, g.mainTexture);
            // Tiles the texture with blocks read from the window's lower left corner, none larger
            // than the image rectangle. For a 1024-wide texture and a 640-wide image the columns
            // are 640 and 384 texels wide. The picture area is covered too, until the next frame's
            // upload replaces it.
            for (int y = 0; y < g.mainTextureHeight; y += h) {
                const int th = y + h < g.mainTextureHeight ? h : g.mainTextureHeight - y;
                for (int x = 0; x < g.mainTextureWidth; x += w) {
                    const int tw = x + w < g.mainTextureWidth ? w : g.mainTextureWidth - x;
                    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 0, 0, tw, th);
                }
            }
        }
    }
    // The later clears in present_gl_frame count on black for the area around the picture.
    gl.ClearColor(0, 0, 0, 1);
}

void upload_gl_palette() {
    GlScreen& g = gl_screen;
    GlApi& gl = g.api;
    if (!g.gpuPaletteOn || !g.paletteTexture) return;
    uint8_t texels[64];
    for (int i = 0; i < 16; ++i) {
        // Two lookups give each texel: the palette register selects one of the 16 standard
        // colours. Changing a register therefore needs only this 64-byte upload, not new picture
        // pixels.
        const Rgb& c = standard_colours[ega_screen.palette_regs[i] & 15];
        texels[4 * i] = c.r;
        texels[4 * i + 1] = c.g;
        texels[4 * i + 2] = c.b;
        texels[4 * i + 3] = 0;
    }
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, g.paletteTexture);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 16, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    gl.ActiveTexture(GL_TEXTURE0);
}

void present_gl_frame() {
    GlScreen& g = gl_screen;
    GlApi& gl = g.api;
    const DisplayDims& d = engine_screen.dims;
    if (!g.mainTexture) return;
    const bool picture = visible_picture_fits();
    if (fbo_path()) {
        gl.BindTexture(GL_TEXTURE_2D, g.mainTexture);
        if (picture)
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, d.pitch, d.clientRect.h, g.mainTextureFormat,
                             GL_UNSIGNED_BYTE, visible_picture());
        // The framebuffer is not cleared here, because its border comes from fill_gl_border and
        // would be lost. The 1.1 list sets and restores the viewport itself, while the shader path
        // does so around its draw.
        gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, g.framebuffer);
        if (g.glRenderer == 0) {
            gl.CallList(g.displayLists);
        } else {
            gl.Viewport(0, 0, d.scaledFullSize.w, d.scaledFullSize.h);
            draw_elements();
            set_gl_viewport();
        }
        const SDL_Rect& r = d.displayRect;
        if (g.fboBlitOn) {
            // Only the drawing side moves to the window; reading stays on our framebuffer from the
            // bind above, which set both. After the blit both sides return to the window, ready
            // for the swap.
            gl.BindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, g.windowFramebuffer);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            const int y = gl_bottom_y(r);
            gl.BlitFramebufferEXT(0, 0, d.scaledFullSize.w, d.scaledFullSize.h, r.x, y, r.x + r.w, y + r.h,
                                  GL_COLOR_BUFFER_BIT, GL_LINEAR);
            gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, g.windowFramebuffer);
        } else {
            gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, g.windowFramebuffer);
            gl.BindTexture(GL_TEXTURE_2D, g.fboTexture);
            if (g.glRenderer == 0) {
                gl.CallList(g.displayLists + 1);
            } else {
                gl.Clear(GL_COLOR_BUFFER_BIT);
                point_attributes_at(g.fboQuad);
                // The framebuffer texture already holds finished colours, so the palette lookup is
                // switched off for this pass. It is then switched on again and the attributes
                // return to pictureQuad, which the next frame's first pass expects.
                if (g.gpuPaletteOn) gl.Uniform1i(g.i_ispaletted, 0);
                draw_elements();
                if (g.gpuPaletteOn) gl.Uniform1i(g.i_ispaletted, 1);
                point_attributes_at(g.pictureQuad);
            }
        }
    } else {
        gl.BindTexture(GL_TEXTURE_2D, g.mainTexture);
        if (g.bilinearOn) {
            SDL_Surface* staging = engine_screen.secondarySurface;
            if (staging && picture) {
                copy_scaled(static_cast<uint8_t*>(staging->pixels), 0, 0);
                // Only the picture's rectangle is replaced, so the border texels left by
                // fill_gl_border survive. The upload reads s.w x s.h four-byte pixels from the
                // start of the staging surface with no gaps between rows, so copy_scaled must
                // leave them in that layout.
                const SDL_Rect& s = d.scaledClientRect;
                gl.TexSubImage2D(GL_TEXTURE_2D, 0, s.x, s.y, s.w, s.h, GL_RGBA, GL_UNSIGNED_BYTE,
                                 staging->pixels);
            }
            if (g.glRenderer == 0) {
                gl.CallList(g.displayLists);
            } else {
                gl.Clear(GL_COLOR_BUFFER_BIT);
                draw_elements();
            }
        } else {
            // Three layers: the whole window in black, the display rectangle in the border colour
            // through the scissor test, then the picture on top. The test is enabled only for the
            // middle step, otherwise the next frame's black clear would miss the bars outside the
            // rectangle.
            gl.Clear(GL_COLOR_BUFFER_BIT);
            const Rgb& c = standard_colours[ega_screen.border_colour & 15];
            gl.Enable(GL_SCISSOR_TEST);
            gl.ClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            gl.Disable(GL_SCISSOR_TEST);
            gl.ClearColor(0, 0, 0, 1);
            if (picture)
                gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, d.pitch, d.clientRect.h, g.mainTextureFormat,
                                 GL_UNSIGNED_BYTE, visible_picture());
            if (g.glRenderer == 0)
                gl.CallList(g.displayLists);
            else
                draw_elements();
        }
    }
    // The swap happens even when the picture did not fit and the upload was skipped. By this point
    // both framebuffer variants have bound the window again.
    SDL_GL_SwapBuffers();
}
