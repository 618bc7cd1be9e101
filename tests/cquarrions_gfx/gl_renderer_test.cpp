// The OpenGL renderer without a display: the version and extension rules, texture sizes and
// quads, and the context checks and object creation against a fake context whose strings,
// limits and statuses each case sets.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/gl_renderer.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

// ---- A fake context

struct TexImage {
    // The transfer format argument of glTexImage2D, not the internal format. Entries recorded by
    // fake_tex_sub_image leave it 0, so there just the size means something.
    GLenum format;
    int w, h;
};

// Everything the fake functions read or write. The defaults describe a context on which creation
// succeeds, so a case sets just the values it wants to differ, and assigning FakeGl{} wipes both
// the settings and the counters left by an earlier case or row.
struct FakeGl {
    const char* version = "2.1 Mesa";
    const char* extensions = "GL_ARB_multitexture GL_EXT_framebuffer_object GL_EXT_framebuffer_blit";
    GLint max_texture = 8192;
    bool compile_ok = true;
    bool link_ok = true;
    const char* info_log = "";
    GLenum framebuffer_status = GL_FRAMEBUFFER_COMPLETE_EXT;
    // Compared with the whole name in fake_lookup, so one function at a time can be taken away.
    std::string missing; // a function the context lacks
    // One counter serves textures, framebuffers, display lists, shaders and programs, so no two
    // objects share a name whatever their kind. It starts at 1 because 0 means "no object" in
    // OpenGL and the tests check for 0 after freeing.
    GLuint next_name = 1;
    // Raised by fake_gen_textures and lowered by fake_delete_textures by count alone; the names
    // are not compared. Zero after freeing means as many were deleted as were created.
    int live_textures = 0;
    std::vector<TexImage> images;
    // The bytes of the latest 16 by 1 upload: 16 texels of 4 bytes, 64 in all. Empty until a
    // palette has been uploaded.
    std::vector<uint8_t> palette_upload;
    int draws = 0;                  // glDrawElements, glCallList and glBlitFramebufferEXT calls
    std::vector<TexImage> uploads;  // glTexSubImage2D sizes
    GLint window_framebuffer = 0;   // what GL_FRAMEBUFFER_BINDING_EXT reports before ours is bound
    std::map<GLenum, GLuint> bound; // the framebuffer bound to each target
    // Counted once for each target that holds the name, so deleting a framebuffer bound through
    // GL_FRAMEBUFFER_EXT adds 3. The tests compare it with 0.
    int deleted_while_bound = 0;    // framebuffers deleted while bound
};
// A global because OpenGL functions are plain function pointers with no argument through which a
// context could be passed.
FakeGl fake;

// Builds a do-nothing function from the type of a function pointer. The specialisation takes the
// return type and the arguments apart, and LUMO_GLAPI in the pattern keeps the calling convention,
// without which the pointer types would not match.
template <typename F> struct Stub;
template <typename R, typename... A> struct Stub<R(LUMO_GLAPI*)(A...)> {
    // R() is zero for numbers, null for pointers, and also valid when R is void, so one body
    // serves every signature.
    static R LUMO_GLAPI call(A...) { return R(); }
};

// Other names give null, and so do the version and the extensions when a case sets them to
// nullptr, which is how a context that cannot report them is played.
const GLubyte* LUMO_GLAPI fake_get_string(GLenum e) {
    const char* s = e == GL_VERSION ? fake.version : e == GL_EXTENSIONS ? fake.extensions : nullptr;
    return reinterpret_cast<const GLubyte*>(s);
}
// Queries other than these two leave *v untouched, so the caller's initial value stays.
void LUMO_GLAPI fake_get_integerv(GLenum e, GLint* v) {
    if (e == GL_MAX_TEXTURE_SIZE) *v = fake.max_texture;
    if (e == GL_FRAMEBUFFER_BINDING_EXT) {
        // Until something is bound through GL_FRAMEBUFFER_EXT the answer is the window's
        // framebuffer; after that it is the last name bound there. Code that wants the window's
        // name therefore has to ask before binding its own.
        auto it = fake.bound.find(GL_FRAMEBUFFER_EXT);
        *v = it == fake.bound.end() ? fake.window_framebuffer : GLint(it->second);
    }
}
// As in the framebuffer blit extension, binding GL_FRAMEBUFFER_EXT sets the draw and the read
// target together. A bind to just one of those two leaves the GL_FRAMEBUFFER_EXT entry as it was,
// so a test can check the entries separately.
void LUMO_GLAPI fake_bind_framebuffer(GLenum target, GLuint name) {
    if (target == GL_FRAMEBUFFER_EXT) {
        fake.bound[GL_DRAW_FRAMEBUFFER_EXT] = name;
        fake.bound[GL_READ_FRAMEBUFFER_EXT] = name;
    }
    fake.bound[target] = name;
}
// The bindings are left in place; the function just counts deletions that happen too early.
void LUMO_GLAPI fake_delete_framebuffers(GLsizei n, const GLuint* names) {
    for (int i = 0; i < n; ++i)
        for (auto& b : fake.bound)
            if (b.second == names[i]) ++fake.deleted_while_bound;
}
void LUMO_GLAPI fake_gen_textures(GLsizei n, GLuint* names) {
    for (int i = 0; i < n; ++i, ++fake.live_textures)
        names[i] = fake.next_name++;
}
void LUMO_GLAPI fake_delete_textures(GLsizei n, const GLuint*) { fake.live_textures -= n; }
void LUMO_GLAPI fake_gen_framebuffers(GLsizei n, GLuint* names) {
    for (int i = 0; i < n; ++i)
        names[i] = fake.next_name++;
}
// Reserves n consecutive names and returns the first, as glGenLists does: with next_name 5 and n 2
// it returns 5 and the next object gets 7.
GLuint LUMO_GLAPI fake_gen_lists(GLsizei n) {
    GLuint first = fake.next_name;
    fake.next_name += GLuint(n);
    return first;
}
GLuint LUMO_GLAPI fake_create(GLenum) { return fake.next_name++; }
GLuint LUMO_GLAPI fake_create_program() { return fake.next_name++; }
// Anything but the status is answered as the log length, which counts the terminating zero: "0:1:
// bad token" has 14 characters, so the answer is 15.
void LUMO_GLAPI fake_get_shaderiv(GLuint, GLenum e, GLint* v) {
    *v = e == GL_COMPILE_STATUS ? fake.compile_ok : GLint(std::strlen(fake.info_log) + 1);
}
void LUMO_GLAPI fake_get_programiv(GLuint, GLenum e, GLint* v) {
    *v = e == GL_LINK_STATUS ? fake.link_ok : GLint(std::strlen(fake.info_log) + 1);
}
// Serves both shaders and programs. With a buffer of the length reported above, strncpy also
// copies the terminating zero. The length output is not written.
void LUMO_GLAPI fake_info_log(GLuint, GLsizei size, GLsizei*, GLchar* text) {
    std::strncpy(text, fake.info_log, size_t(size));
}
GLenum LUMO_GLAPI fake_framebuffer_status(GLenum) { return fake.framebuffer_status; }
void LUMO_GLAPI fake_tex_image(GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum format, GLenum,
                               const void*) {
    // Kept in call order, which TexturesOfEachConfiguration relies on when it compares entry by
    // entry.
    fake.images.push_back({format, w, h});
}
void LUMO_GLAPI fake_tex_sub_image(GLenum, GLint, GLint, GLint, GLsizei w, GLsizei h, GLenum, GLenum,
                                   const void* data) {
    fake.uploads.push_back({0, w, h});
    // A 16 by 1 upload is taken to be the palette; the picture uploads in these tests are far
    // larger. The bytes are copied because the caller's buffer need not outlive the call, and a
    // later palette replaces an earlier one.
    if (w == 16 && h == 1) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        fake.palette_upload.assign(p, p + 64);
    }
}
// Used for attributes and uniforms alike. It must not be -1, which OpenGL returns for a name that
// is not found.
GLint LUMO_GLAPI fake_location(GLuint, const GLchar*) { return 1; }
// The three ways a quad can reach a framebuffer, by elements, by display list or by blit, share
// one counter, so the frame test can count draws without caring which path ran.
void LUMO_GLAPI fake_draw_elements(GLenum, GLsizei, GLenum, const void*) { ++fake.draws; }
void LUMO_GLAPI fake_call_list(GLuint) { ++fake.draws; }
void LUMO_GLAPI fake_blit(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) {
    ++fake.draws;
}

// Every function: a stub returning 0, or the fake above.
GlApi fake_api() {
    // Zeroed first, so a function of GlApi that gets no FILL line below stays null and then looks
    // to fake_lookup's caller like a function the context lacks. A new member needs a line here.
    GlApi a = {};
// decltype picks the signature of each member, so a stub cannot be given to a function of another
// type.
#define FILL(f) a.f = Stub<decltype(a.f)>::call
    FILL(GetString);
    FILL(ClearColor);
    FILL(Viewport);
    FILL(GetIntegerv);
    FILL(Enable);
    FILL(GenTextures);
    FILL(BindTexture);
    FILL(TexParameteri);
    FILL(TexImage2D);
    FILL(Clear);
    FILL(Disable);
    FILL(DeleteTextures);
    FILL(TexSubImage2D);
    FILL(CopyTexSubImage2D);
    FILL(Scissor);
    FILL(MatrixMode);
    FILL(LoadIdentity);
    FILL(GenLists);
    FILL(NewList);
    FILL(Begin);
    FILL(TexCoord2f);
    FILL(Vertex3f);
    FILL(End);
    FILL(EndList);
    FILL(PushAttrib);
    FILL(PopAttrib);
    FILL(DeleteLists);
    FILL(CallList);
    FILL(CreateShader);
    FILL(ShaderSource);
    FILL(CompileShader);
    FILL(GetShaderiv);
    FILL(GetShaderInfoLog);
    FILL(DeleteShader);
    FILL(CreateProgram);
    FILL(AttachShader);
    FILL(LinkProgram);
    FILL(GetProgramiv);
    FILL(GetProgramInfoLog);
    FILL(DeleteProgram);
    FILL(UseProgram);
    FILL(GetAttribLocation);
    FILL(GetUniformLocation);
    FILL(VertexAttribPointer);
    FILL(EnableVertexAttribArray);
    FILL(Uniform1i);
    FILL(DrawElements);
    FILL(ActiveTexture);
    FILL(BindFramebufferEXT);
    FILL(DeleteFramebuffersEXT);
    FILL(GenFramebuffersEXT);
    FILL(CheckFramebufferStatusEXT);
    FILL(FramebufferTexture2DEXT);
    FILL(BlitFramebufferEXT);
#undef FILL
    // These must follow the FILL lines, which would otherwise overwrite them with stubs.
    a.GetString = fake_get_string;
    a.GetIntegerv = fake_get_integerv;
    a.GenTextures = fake_gen_textures;
    a.DeleteTextures = fake_delete_textures;
    a.GenFramebuffersEXT = fake_gen_framebuffers;
    a.GenLists = fake_gen_lists;
    a.CreateShader = fake_create;
    a.CreateProgram = fake_create_program;
    a.GetShaderiv = fake_get_shaderiv;
    a.GetProgramiv = fake_get_programiv;
    a.GetShaderInfoLog = fake_info_log;
    a.GetProgramInfoLog = fake_info_log;
    a.CheckFramebufferStatusEXT = fake_framebuffer_status;
    a.TexImage2D = fake_tex_image;
    a.TexSubImage2D = fake_tex_sub_image;
    a.GetAttribLocation = fake_location;
    a.GetUniformLocation = fake_location;
    a.DrawElements = fake_draw_elements;
    a.CallList = fake_call_list;
    a.BlitFramebufferEXT = fake_blit;
    a.BindFramebufferEXT = fake_bind_framebuffer;
    a.DeleteFramebuffersEXT = fake_delete_framebuffers;
    return a;
}

// Function name to pointer, filled by collect and read by fake_lookup.
std::map<std::string, void*> fake_functions;

// Stands in for the loader that turns a name into a function pointer. The missing name is tested
// first, so it hides a function that is in the map; a name not in the map gives null as well.
void* fake_lookup(const char* name) {
    if (fake.missing == name) return nullptr;
    auto it = fake_functions.find(name);
    return it == fake_functions.end() ? nullptr : it->second;
}

// The callback for gl_for_each_function: api points to a filled GlApi and offset is the byte
// position of one member in it. memcpy reads the member without knowing its type, which assumes
// function pointers and void* have the same size.
void collect(const char* name, size_t offset, void* api) {
    void* p;
    std::memcpy(&p, static_cast<char*>(api) + offset, sizeof p);
    fake_functions[name] = p;
}

// The geometry of the vga graphics mode at scale 2 in a boxed window, the fake context in place.
class GlRendererTest : public ::testing::Test {
protected:
    // The order matters: leftovers of an earlier test go first, then defaults, then the settings
    // that differ, then the values computed from them. The tests below expect the sizes this
    // produces, such as a 672 by 414 scaled picture.
    void SetUp() override {
        test_state::release_output();
        ega_reset();
        fake = FakeGl{};
        // Built once for all tests. That is enough because the table holds just function pointers;
        // what varies between cases lives in fake.
        static GlApi api = fake_api();
        fake_functions.clear();
        gl_for_each_function(collect, &api);
        // Before the single settings below, which it would otherwise reset.
        set_default_settings();
        settings.emulatedgfx_vga = true;
        settings.emulatedgfx_ega = false;
        derive_display_params();
        settings.scaletype = SCALE_BOXED;
        settings.scalefactor = 2;
        settings.fullscreen = false;
        settings.output = OUTPUT_OPENGL;
        ega_screen.vidMode = 0xD;
        engine_screen.desktopSize = {1920, 1080};
        // From here each step uses the results of the one before: active settings, geometry,
        // window size, and then the rectangles inside that window. The frame tests repeat the same
        // sequence after every row.
        fill_active_video_settings();
        compute_geometry();
        compute_window_sizes();
        compute_display_rects_in(engine_screen.windowSize.w, engine_screen.windowSize.h, false);
        // From here on the renderer finds its functions in the fake table rather than in a real
        // context.
        gl_screen.lookup = fake_lookup;
    }
    void TearDown() override {
        gl_screen_reset();
        test_state::release_output();
        ega_reset();
        set_default_settings();
    }
    // check_gl_context, its log in log_text.
    bool check() {
        // The log goes to stderr, so it is captured around the call. This replaces log_text, while
        // create appends to it; after check and then create it holds both logs.
        testing::internal::CaptureStderr();
        bool ok = check_gl_context();
        log_text = testing::internal::GetCapturedStderr();
        return ok;
    }
    bool create() {
        testing::internal::CaptureStderr();
        bool ok = create_gl_objects();
        log_text += testing::internal::GetCapturedStderr();
        return ok;
    }
    std::string log_text;
};

// ---- Rules without a context

TEST(GlRules, PowersOfTwoAboveTheSize) {
    // The result is strictly greater than the input, so an exact power is doubled: 256 gives 512
    // and 1 gives 2. Zero and negative sizes give 1.
    const int rows[][2] = {{320, 512}, {256, 512}, {200, 256}, {384, 512}, {672, 1024},
                           {414, 512}, {1, 2},     {0, 1},     {-5, 1}};
    for (const auto& r : rows)
        EXPECT_EQ(gl_p2(r[0]), r[1]) << r[0];
}

TEST(GlRules, VersionStringChoosesThePath) {
    struct Row {
        const char* version;
        int glversion;
        // 0 is the OpenGL 1.1 path, 1 the 2.0 path, and -1 means the context cannot serve the
        // setting, the string cannot be read, or the setting is neither version (the row with 7).
        int path;
    } rows[] = {
        {"1.4.0", GLVERSION_2_0, -1},
        {"1.4.0", GLVERSION_1_1, 0},
        {"2.1 Mesa 22", GLVERSION_1_1, 0}, // the setting chooses the path; a newer context is accepted
        {"2.1 Mesa 22", GLVERSION_2_0, 1},
        {"4.5 (Compatibility Profile) Mesa", GLVERSION_2_0, 1},
        {"1.1", GLVERSION_1_1, 0},
        {"2.0", GLVERSION_2_0, 1},
        {"1.9", GLVERSION_2_0, -1},
        {"1.0", GLVERSION_1_1, -1},
        {"OpenGL ES 2.0", GLVERSION_2_0, -1}, // does not begin with two numbers
        {"3", GLVERSION_2_0, -1},             // no dot
        {"", GLVERSION_1_1, -1},
        {nullptr, GLVERSION_1_1, -1},
        {"2.1", 7, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(gl_choose_renderer(r.version, r.glversion), r.path)
            << (r.version ? r.version : "(null)") << " with " << r.glversion;
}

// A plain substring search would accept the longer names in the first three rows. The row with
// both names shows that the search must go on after such a false match, since the real token comes
// later.
TEST(GlRules, ExtensionIsAWholeToken) {
    struct Row {
        const char* list;
        bool found;
    } rows[] = {
        {"GL_EXT_framebuffer_objectX", false},
        {"GL_ARB_a GL_EXT_framebuffer_objectX GL_ARB_b", false},
        {"XGL_EXT_framebuffer_object", false},
        {"GL_EXT_framebuffer_object", true},
        {"GL_ARB_a GL_EXT_framebuffer_object GL_ARB_b", true},
        {"  GL_EXT_framebuffer_object  ", true},
        {"GL_EXT_framebuffer_objectX GL_EXT_framebuffer_object", true},
        {"", false},
        {nullptr, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(gl_has_extension(r.list, "GL_EXT_framebuffer_object"), r.found)
            << (r.list ? r.list : "(null)");
}

TEST(GlRules, ColourFifteenSamplesTheLastPaletteTexel) {
    EXPECT_NEAR(gl_palette_coordinate(15), 240.0f / 255.0f, 1e-6);
    // The palette texture is 16 texels wide, so texel n covers n/16 up to, but not including,
    // (n+1)/16. For 15 that is 0.9375 to 1, and 240/255 is about 0.941. An alpha byte of 15 reads
    // as 15/255 in the shader and times 16 gives the same value.
    for (int n = 0; n < 16; ++n) {
        const float c = gl_palette_coordinate(n);
        EXPECT_GE(c, n / 16.0f) << n;
        EXPECT_LT(c, (n + 1) / 16.0f) << n;
    }
    // The shader reads the colour number from alpha and scales it by 16.
    EXPECT_NE(std::strstr(gl_fragment_shader_source, "texture2D(s_texture, v_texCoord).a*16.0"), nullptr);
}

TEST_F(GlRendererTest, TextureSizesOfTheVgaPictureAtScaleTwo) {
    // The sizes are asserted first because the expected textures follow from them: each is the
    // next power of two, 384 to 512, 200 to 256, 672 to 1024 and 414 to 512.
    const DisplayDims& d = engine_screen.dims;
    ASSERT_EQ(d.pitch, 384);
    ASSERT_EQ(d.clientRect.h, 200);
    ASSERT_EQ(d.scaledFullSize.w, 672);
    ASSERT_EQ(d.scaledFullSize.h, 414);
    // Without filtering the texture holds the unscaled picture at its full pitch, and drawing the
    // quad does the scaling.
    GlTextureSizes plain = gl_texture_sizes(d, false, false);
    EXPECT_EQ(plain.main_w, 512);
    EXPECT_EQ(plain.main_h, 256);
    EXPECT_FALSE(plain.main_linear);
    // With filtering but no framebuffer object the main texture must hold the picture already
    // scaled, so its size comes from 672 by 414.
    GlTextureSizes filtered = gl_texture_sizes(d, true, false);
    EXPECT_EQ(filtered.main_w, 1024);
    EXPECT_EQ(filtered.main_h, 512);
    EXPECT_TRUE(filtered.main_linear);
    // With a framebuffer object the main texture goes back to the unscaled size and the scaled
    // size moves to the framebuffer's texture.
    GlTextureSizes offscreen = gl_texture_sizes(d, true, true);
    EXPECT_EQ(offscreen.main_w, 512);
    EXPECT_EQ(offscreen.main_h, 256);
    EXPECT_EQ(offscreen.fbo_w, 1024);
    EXPECT_EQ(offscreen.fbo_h, 512);
}

TEST_F(GlRendererTest, QuadsCoverThePictureAndFlipTheFramebuffer) {
    const DisplayDims& d = engine_screen.dims;
    const SDL_Rect& s = d.scaledClientRect;
    GlQuad q = gl_picture_quad(d, false, false, 512, 256);
    // Maps pixels of the 672 by 414 area to OpenGL's range: pixel 0 becomes -1 and pixel 672
    // becomes 1. Pixel rows count downwards and OpenGL's y upwards, which is why y0 and y1 are
    // negated in the expected vertices.
    const float x0 = 2.0f * s.x / 672 - 1, x1 = 2.0f * (s.x + s.w) / 672 - 1;
    const float y0 = 2.0f * s.y / 414 - 1, y1 = 2.0f * (s.y + s.h) / 414 - 1;
    // The picture fills just part of the power-of-two texture, so the coordinates stop short of 1:
    // 200 of 256 rows is 0.78125. Going up to 1 would draw unused texels.
    const float a = float(d.clientRect.w) / 512, b = 200.0f / 256;
    // Each vertex is x, y, z, then the two texture coordinates; the order is top left, top right,
    // bottom left, bottom right.
    const float want[4][5] = {{x0, -y0, 0, 0, 0}, {x1, -y0, 0, a, 0}, {x0, -y1, 0, 0, b}, {x1, -y1, 0, a, b}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(q.v[i][k], want[i][k], 1e-6) << "vertex " << i << " value " << k;
    // The top-left vertex lies above and left of the centre: texture row 0 is the picture's top.
    EXPECT_LT(q.v[0][0], 0);
    EXPECT_GT(q.v[0][1], 0);

    // The framebuffer texture covers the whole area, -1 to 1. Its row 0 is the bottom of what was
    // drawn, so texture coordinate 0 goes with y -1, the reverse of the picture quad. The used
    // part is 672/1024 = 0.65625 wide and 414/512, about 0.809, high.
    GlQuad f = gl_fbo_quad(1024, 512, d);
    const float c = 672.0f / 1024, e = 414.0f / 512;
    const float fwant[4][5] = {{-1, -1, 0, 0, 0}, {1, -1, 0, c, 0}, {-1, 1, 0, 0, e}, {1, 1, 0, c, e}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(f.v[i][k], fwant[i][k], 1e-6) << "fbo vertex " << i << " value " << k;

    // With filtering and no framebuffer object the texture holds the full scaled area, so the quad
    // runs from corner to corner and uses the same texture limits c and e, but with the picture's
    // orientation: the top left is at y +1.
    GlQuad full = gl_picture_quad(d, true, false, 1024, 512);
    EXPECT_FLOAT_EQ(full.v[0][0], -1);
    EXPECT_FLOAT_EQ(full.v[0][1], 1);
    EXPECT_FLOAT_EQ(full.v[3][3], c);
    EXPECT_FLOAT_EQ(full.v[3][4], e);
}

// ---- Context checks

TEST_F(GlRendererTest, ContextChecksChooseThePathAndFormat) {
    // The inputs come first, up to gpupal, then the expected results. From renderer to gpu they
    // are not compared when ok is false, so those fields carry no meaning in the failing rows.
    struct Row {
        const char* name;
        const char* version;
        const char* extensions;
        int glversion;
        bool bilinear, offscreen, gpupal;
        bool ok;
        int renderer;
        bool fbo, blit, gpu;
        const char* log; // a line the log must hold
    } rows[] = {
        {"2.0 path", "2.1", "GL_EXT_framebuffer_object", GLVERSION_2_0, false, false, false, true, 1, false,
         false, false, "Log: Using OpenGL 2.0 / ES 2.0 renderer.\n"},
        {"1.1 path on a newer context", "2.1", "", GLVERSION_1_1, false, false, true, true, 0, false, false,
         false, "Log: Using OpenGL 1.1 renderer.\n"},
        {"old context for 2.0", "1.4.0", "", GLVERSION_2_0, false, false, false, false, 0, false, false,
         false, "Error: Unsupported or unknown OpenGL version detected.\nReverting to software surface.\n"},
        {"old context for 1.1", "1.4.0", "", GLVERSION_1_1, false, false, false, true, 0, false, false, false,
         "Log: GL version string: 1.4.0\n"},
        {"no dot", "2", "", GLVERSION_1_1, false, false, false, false, 0, false, false, false,
         "Unsupported or unknown OpenGL version detected."},
        {"no version", nullptr, "", GLVERSION_2_0, false, false, false, false, 0, false, false, false,
         "Error: Couldn't fetch OpenGL version for context.\nReverting to software surface.\n"},
        {"GPU palette", "2.0", "", GLVERSION_2_0, false, false, true, true, 1, false, false, true,
         "Log: Enabling GPU palette cycling.\n"},
        {"GPU palette not on 1.1", "2.0", "", GLVERSION_1_1, false, false, true, true, 0, false, false, false,
         "Log: Disabling GPU palette cycling.\n"},
        {"bilinear without offscreen disables the GPU palette", "2.0", "GL_EXT_framebuffer_object",
         GLVERSION_2_0, true, false, true, true, 1, false, false, false,
         "Log: Disabling GPU palette cycling.\n"},
        {"bilinear with offscreen keeps it", "2.0", "GL_EXT_framebuffer_object", GLVERSION_2_0, true, true,
         true, true, 1, true, false, true, "Log: Enabling offscreen rendering (via a framebuffer object)\n"},
        {"blit", "2.0", "GL_EXT_framebuffer_object GL_EXT_framebuffer_blit", GLVERSION_2_0, true, true, false,
         true, 1, true, true, false, "Log: Framebuffer object blitting is supported.\n"},
        {"similar token only", "2.0", "GL_EXT_framebuffer_objectX", GLVERSION_2_0, true, true, true, true, 1,
         false, false, false, "Log: Disabling offscreen rendering"},
        {"empty extension list", "2.0", "", GLVERSION_2_0, true, true, false, true, 1, false, false, false,
         "Log: Disabling offscreen rendering"},
        {"no extension list", "2.0", nullptr, GLVERSION_2_0, true, true, false, true, 1, false, false, false,
         "Log: Disabling offscreen rendering"},
    };
    // The rows share one fixture, so each check also has to overwrite the flags the previous row
    // left in gl_screen.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake.version = r.version;
        fake.extensions = r.extensions;
        settings.glversion = r.glversion;
        settings.gpupalcycling = r.gpupal;
        engine_screen.active.bilinear = r.bilinear;
        engine_screen.active.offscreen = r.offscreen;
        // Cleared so that a true value below must come from this row's check and not from an
        // earlier one.
        engine_screen.indexedOutput = false;
        EXPECT_EQ(check(), r.ok);
        EXPECT_NE(log_text.find(r.log), std::string::npos) << log_text;
        // "Error" must appear exactly when the check fails. Dropping an optional feature, such as
        // offscreen rendering without the extension, is logged but is no error.
        EXPECT_EQ(log_text.find("Error") == std::string::npos, r.ok) << log_text;
        if (!r.ok) continue;
        EXPECT_EQ(gl_screen.glRenderer, r.renderer);
        EXPECT_EQ(gl_screen.bilinearOn, r.bilinear);
        EXPECT_EQ(gl_screen.fboOn, r.fbo);
        EXPECT_EQ(gl_screen.fboBlitOn, r.blit);
        EXPECT_EQ(gl_screen.gpuPaletteOn, r.gpu);
        EXPECT_EQ(engine_screen.indexedOutput, r.gpu);
        // With the GPU palette a pixel is a one-byte colour number; otherwise it is a converted
        // 32-bit colour.
        EXPECT_EQ(engine_screen.bytesPerPixel, r.gpu ? 1 : 4);
    }
}

TEST_F(GlRendererTest, MissingFunctionFallsBackNamingIt) {
    // The function to hide and the path that needs it.
    const char* rows[][2] = {{"glScissor", "1.1"},
                             {"glCallList", "1.1"},
                             {"glUseProgram", "2.0"},
                             {"glCheckFramebufferStatusEXT", "2.0"},
                             {"glBlitFramebufferEXT", "2.0"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0]);
        fake.missing = r[0];
        settings.glversion = std::strcmp(r[1], "1.1") == 0 ? GLVERSION_1_1 : GLVERSION_2_0;
        // Makes the framebuffer functions necessary. The default extension list offers both
        // framebuffer objects and blitting, so the last two rows are reached.
        engine_screen.active.offscreen = true;
        EXPECT_FALSE(check());
        EXPECT_NE(log_text.find(std::string("Error: OpenGL function ") + r[0] +
                                " is not available.\nReverting to software surface.\n"),
                  std::string::npos)
            << log_text;
    }
    // A function the path does not use is not needed.
    fake.missing = "glCallList";
    // Display lists belong to the 1.1 path, so the 2.0 path must start without glCallList.
    settings.glversion = GLVERSION_2_0;
    EXPECT_TRUE(check()) << log_text;
}

// ---- Object creation

TEST_F(GlRendererTest, TexturesOfEachConfiguration) {
    // The framebuffer's texture, when there is one, is allocated before the main texture, and the
    // palette comes last. With the GPU palette the main texture has format GL_ALPHA, one byte for
    // each colour number, beside a 16 by 1 GL_RGBA palette.
    struct Row {
        const char* name;
        int glversion;
        bool bilinear, offscreen, gpupal;
        std::vector<TexImage> images; // in order of allocation
    } rows[] = {
        {"plain 2.0", GLVERSION_2_0, false, false, false, {{GL_RGBA, 512, 256}}},
        {"plain 1.1", GLVERSION_1_1, false, false, false, {{GL_RGBA, 512, 256}}},
        {"GPU palette", GLVERSION_2_0, false, false, true, {{GL_ALPHA, 512, 256}, {GL_RGBA, 16, 1}}},
        {"bilinear", GLVERSION_2_0, true, false, false, {{GL_RGBA, 1024, 512}}},
        {"offscreen", GLVERSION_1_1, true, true, false, {{GL_RGBA, 1024, 512}, {GL_RGBA, 512, 256}}},
        {"offscreen GPU palette",
         GLVERSION_2_0,
         true,
         true,
         true,
         {{GL_RGBA, 1024, 512}, {GL_ALPHA, 512, 256}, {GL_RGBA, 16, 1}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        settings.glversion = r.glversion;
        settings.gpupalcycling = r.gpupal;
        engine_screen.active.bilinear = r.bilinear;
        engine_screen.active.offscreen = r.offscreen;
        // check must come before create: it loads the functions and sets the flags that decide
        // which objects are needed.
        ASSERT_TRUE(check()) << log_text;
        // Drops the allocations of the previous row, so the index below starts at this row's first
        // texture.
        fake.images.clear();
        EXPECT_TRUE(create()) << log_text;
        ASSERT_EQ(fake.images.size(), r.images.size());
        for (size_t i = 0; i < r.images.size(); ++i) {
            EXPECT_EQ(fake.images[i].format, r.images[i].format) << i;
            EXPECT_EQ(fake.images[i].w, r.images[i].w) << i;
            EXPECT_EQ(fake.images[i].h, r.images[i].h) << i;
        }
        EXPECT_NE(gl_screen.mainTexture, 0u);
        EXPECT_EQ(gl_screen.program != 0, r.glversion == GLVERSION_2_0);
        // Display lists stand for the quads on the 1.1 path: one for the picture and, with
        // offscreen rendering, a second for the framebuffer's texture. The 2.0 path has none.
        EXPECT_EQ(gl_screen.displayListCount, r.glversion == GLVERSION_1_1 ? (r.offscreen ? 2 : 1) : 0);
        // Freeing must also set the names back to 0, so that the next row starts from nothing and
        // a name is not deleted twice.
        free_gl_objects();
        EXPECT_EQ(fake.live_textures, 0);
        EXPECT_EQ(gl_screen.mainTexture, 0u);
        EXPECT_EQ(gl_screen.program, 0u);
        EXPECT_EQ(gl_screen.displayLists, 0u);
    }
}

TEST_F(GlRendererTest, CreationFailuresLogAndFreeEverything) {
    // Each row breaks one step of creation. The limits sit just below the texture needed: 1024
    // against 512 for the scaled picture, 512 against 256 for the plain one. A status of 0 is
    // simply not GL_FRAMEBUFFER_COMPLETE_EXT.
    struct Row {
        const char* name;
        int glversion;
        bool bilinear, offscreen;
        GLint max_texture;
        bool compile_ok, link_ok;
        GLenum status;
        const char* log;
    } rows[] = {
        {"bilinear texture beyond 512", GLVERSION_2_0, true, false, 512, true, true,
         GL_FRAMEBUFFER_COMPLETE_EXT, "Error: Maximum OpenGL texture size exceeded.\n"},
        {"framebuffer texture beyond 512", GLVERSION_1_1, true, true, 512, true, true,
         GL_FRAMEBUFFER_COMPLETE_EXT, "Error: Maximum OpenGL texture size exceeded.\n"},
        {"plain texture beyond 256", GLVERSION_1_1, false, false, 256, true, true,
         GL_FRAMEBUFFER_COMPLETE_EXT, "Error: Maximum OpenGL texture size exceeded.\n"},
        {"incomplete framebuffer", GLVERSION_2_0, true, true, 8192, true, true, 0,
         "Error: Framebuffer configuration has failed.\n"},
        {"compile", GLVERSION_2_0, false, false, 8192, false, true, GL_FRAMEBUFFER_COMPLETE_EXT,
         "Error: Error compiling shader:\n0:1: bad token\n"},
        {"link", GLVERSION_2_0, false, false, 8192, true, false, GL_FRAMEBUFFER_COMPLETE_EXT,
         "Error: Error linking program:\n0:1: bad token\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake = FakeGl{};
        fake.max_texture = r.max_texture;
        fake.compile_ok = r.compile_ok;
        fake.link_ok = r.link_ok;
        // Set for every row, though it reaches the log just where compiling or linking fails.
        fake.info_log = "0:1: bad token";
        fake.framebuffer_status = r.status;
        settings.glversion = r.glversion;
        engine_screen.active.bilinear = r.bilinear;
        engine_screen.active.offscreen = r.offscreen;
        // These failures belong to creation, so the context check itself must still pass.
        ASSERT_TRUE(check()) << log_text;
        EXPECT_FALSE(create());
        EXPECT_NE(log_text.find(r.log), std::string::npos) << log_text;
        // The test does not call free_gl_objects here: create_gl_objects has to undo its own
        // partial work, whichever step failed.
        EXPECT_EQ(fake.live_textures, 0);
        EXPECT_EQ(gl_screen.mainTexture, 0u);
        EXPECT_EQ(gl_screen.framebuffer, 0u);
        EXPECT_EQ(gl_screen.program, 0u);
        EXPECT_EQ(gl_screen.vertexShader, 0u);
        EXPECT_EQ(gl_screen.fragmentShader, 0u);
        EXPECT_EQ(gl_screen.displayLists, 0u);
    }
}

TEST_F(GlRendererTest, PaletteUploadIsSixteenStandardColours) {
    settings.glversion = GLVERSION_2_0;
    settings.gpupalcycling = true;
    ASSERT_TRUE(check());
    ASSERT_TRUE(create()) << log_text;
    // Reversed registers tell a lookup through palette_regs from a plain copy of the standard
    // colours: texel 0 must be colour 15, and texel 3, at bytes 12 to 15, colour 12.
    for (int i = 0; i < 16; ++i)
        ega_screen.palette_regs[i] = uint8_t(15 - i);
    upload_gl_palette();
    ASSERT_EQ(fake.palette_upload.size(), 64u);
    for (int i = 0; i < 16; ++i) {
        const Rgb& c = standard_colours[15 - i];
        EXPECT_EQ(fake.palette_upload[4 * i], c.r) << i;
        EXPECT_EQ(fake.palette_upload[4 * i + 1], c.g) << i;
        EXPECT_EQ(fake.palette_upload[4 * i + 2], c.b) << i;
        // The fourth byte of each texel is uploaded as 0.
        EXPECT_EQ(fake.palette_upload[4 * i + 3], 0) << i;
    }
    free_gl_objects();
}

// A palette change through the output conversion: with the GPU palette the picture keeps its
// colour numbers (output_pixels is ega_pixels) and only the 16 colours reach the context.
TEST_F(GlRendererTest, PaletteChangeUploadsWithoutReconversion) {
    settings.glversion = GLVERSION_2_0;
    settings.gpupalcycling = true;
    // SetUp chooses no backend, so the test does, and it clears the pointer again at the end.
    engine_screen.backend = &video_backend_for(OUTPUT_OPENGL);
    ASSERT_TRUE(check());
    // After check, which sets indexedOutput, because that decides whether the picture needs an
    // output buffer of its own.
    prepare_output_pixels();
    // The pointers are compared, not the contents: sharing the buffer is what makes a conversion
    // unnecessary.
    ASSERT_EQ(engine_screen.output_pixels, ega_screen.ega_pixels);
    ASSERT_TRUE(create()) << log_text;
    ega_screen.ega_pixels[1000] = 9;
    for (int i = 0; i < 16; ++i)
        ega_screen.palette_regs[i] = i < 8 ? 0 : 8; // a step of a fade to dark
    // Pixel 1000 keeps its number 9, yet its colour changes: register 9 now holds 8, so the red
    // byte at 4 * 9 = 36 is that of colour 8. Register 1 holds 0, so the red byte at 4 is 0.
    apply_palette();
    EXPECT_EQ(ega_screen.ega_pixels[1000], 9);
    ASSERT_EQ(fake.palette_upload.size(), 64u);
    EXPECT_EQ(fake.palette_upload[4 * 9], standard_colours[8].r);
    EXPECT_EQ(fake.palette_upload[4 * 1], 0);
    free_gl_objects();
    engine_screen.backend = nullptr;
}

// One frame: the visible rows uploaded (or the scaled picture on the staging path) and one or
// two draws, the second only where the framebuffer texture reaches the window.
TEST_F(GlRendererTest, FrameUploadsThePictureAndDrawsOnceOrTwice) {
    // An unscaled upload is 384 wide, the full pitch, and 200 rows high. The bilinear row without
    // offscreen uploads the scaled picture, 640 by 400, instead.
    struct Row {
        const char* name;
        int glversion;
        bool bilinear, offscreen;
        const char* extensions;
        int upload_w, upload_h;
        int draws;
    } rows[] = {
        {"plain 2.0", GLVERSION_2_0, false, false, "", 384, 200, 1},
        {"plain 1.1", GLVERSION_1_1, false, false, "", 384, 200, 1},
        {"bilinear", GLVERSION_2_0, true, false, "", 640, 400, 1},
        {"offscreen with blit", GLVERSION_2_0, true, true,
         "GL_EXT_framebuffer_object GL_EXT_framebuffer_blit", 384, 200, 2},
        {"offscreen without blit 2.0", GLVERSION_2_0, true, true, "GL_EXT_framebuffer_object", 384, 200, 2},
        {"offscreen without blit 1.1", GLVERSION_1_1, true, true, "GL_EXT_framebuffer_object", 384, 200, 2},
    };
    // SDL_GL_SwapBuffers needs a video mode (on the dummy driver one without OpenGL does nothing).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    // The size does not matter, since the drawing goes to the fake functions.
    ASSERT_NE(SDL_SetVideoMode(8, 8, 0, 0), nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fake = FakeGl{};
        fake.extensions = r.extensions;
        settings.glversion = r.glversion;
        settings.gpupalcycling = false;
        engine_screen.active.bilinear = r.bilinear;
        engine_screen.active.offscreen = r.offscreen;
        engine_screen.backend = &video_backend_for(OUTPUT_OPENGL);
        ASSERT_TRUE(check()) << log_text;
        prepare_output_pixels();
        // This is the one combination that scales the picture before the upload, so it needs a
        // surface the size of the scaled picture. The test creates it and has to free it below.
        if (r.bilinear && !r.offscreen) {
            const SDL_Rect& sc = engine_screen.dims.scaledClientRect;
            engine_screen.secondarySurface = SDL_CreateRGBSurface(0, sc.w, sc.h, 32, 0, 0, 0, 0);
            ASSERT_NE(engine_screen.secondarySurface, nullptr);
        }
        ASSERT_TRUE(create()) << log_text;
        // Creation may upload or draw too; clearing here leaves just the work of the single frame.
        fake.uploads.clear();
        fake.draws = 0;
        present_gl_frame();
        ASSERT_EQ(fake.uploads.size(), 1u);
        EXPECT_EQ(fake.uploads[0].w, r.upload_w);
        EXPECT_EQ(fake.uploads[0].h, r.upload_h);
        EXPECT_EQ(fake.draws, r.draws);
        // While the fake functions and the names in gl_screen are still in place, so before
        // release_output.
        free_gl_objects();
        if (engine_screen.secondarySurface) SDL_FreeSurface(engine_screen.secondarySurface);
        // Cleared before release_output, so that no pointer to the freed surface remains.
        engine_screen.secondarySurface = nullptr;
        engine_screen.backend = nullptr;
        test_state::release_output();
        // Brings back the state SetUp left, in the same order, because the next row needs the
        // lookup and the geometry again.
        gl_screen.lookup = fake_lookup;
        fill_active_video_settings();
        compute_geometry();
        compute_window_sizes();
        compute_display_rects_in(engine_screen.windowSize.w, engine_screen.windowSize.h, false);
    }
    SDL_Quit();
}

// sdl12-compat gives the program a framebuffer object of its own as the window, bound when the
// context starts: the off-screen paths draw the picture into theirs and then into that one, never
// into framebuffer 0, and leave it bound when they free theirs.
TEST_F(GlRendererTest, OffscreenPathsDrawIntoTheWindowsOwnFramebuffer) {
    struct Row {
        const char* name;
        int glversion;
        const char* extensions;
    } rows[] = {
        {"with blit", GLVERSION_2_0, "GL_EXT_framebuffer_object GL_EXT_framebuffer_blit"},
        {"without blit 2.0", GLVERSION_2_0, "GL_EXT_framebuffer_object"},
        {"without blit 1.1", GLVERSION_1_1, "GL_EXT_framebuffer_object"},
    };
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_NE(SDL_SetVideoMode(8, 8, 0, 0), nullptr);
    for (const Row& r : rows) {
        // 0 is the usual window; 7 plays a window that has a framebuffer object of its own.
        for (GLint window : {0, 7}) {
            SCOPED_TRACE(testing::Message() << r.name << ", window framebuffer " << window);
            fake = FakeGl{};
            // Keeps the names created here away from 7. Counting from 1, the seventh object would
            // be taken for the window's framebuffer.
            fake.next_name = 20;
            fake.extensions = r.extensions;
            fake.window_framebuffer = window;
            settings.glversion = r.glversion;
            settings.gpupalcycling = false;
            engine_screen.active.bilinear = true;
            engine_screen.active.offscreen = true;
            engine_screen.backend = &video_backend_for(OUTPUT_OPENGL);
            ASSERT_TRUE(check()) << log_text;
            prepare_output_pixels();
            ASSERT_TRUE(create()) << log_text;
            fill_gl_border();
            present_gl_frame();
            // Indexing the map gives 0 for a target never bound, so it is the runs with 7 that
            // show the window's framebuffer was really bound again.
            EXPECT_EQ(fake.bound[GL_DRAW_FRAMEBUFFER_EXT], GLuint(window)) << "after the frame";
            EXPECT_EQ(fake.bound[GL_FRAMEBUFFER_EXT], GLuint(window)) << "after the frame";
            fill_gl_border(); // leaves the picture's framebuffer bound
            free_gl_objects();
            // The border fill left the renderer's framebuffer bound, so freeing has to bind the
            // window's one first and delete afterwards.
            EXPECT_EQ(fake.deleted_while_bound, 0);
            EXPECT_EQ(fake.bound[GL_FRAMEBUFFER_EXT], GLuint(window)) << "after freeing";
            engine_screen.backend = nullptr;
            test_state::release_output();
            gl_screen.lookup = fake_lookup;
            fill_active_video_settings();
            compute_geometry();
            compute_window_sizes();
            compute_display_rects_in(engine_screen.windowSize.w, engine_screen.windowSize.h, false);
        }
    }
    SDL_Quit();
}

} // namespace
