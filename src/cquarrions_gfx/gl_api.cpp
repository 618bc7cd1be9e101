// Looks up the OpenGL functions of one group by name.
#include "cquarrions_gfx/gl_api.h"

#include <cstring>

namespace {

// Each table pairs a GL function's name with the byte offset of its pointer in GlApi, so one loop
// can fill any group without naming members. gl_load_group picks the table and load walks it,
// asking the caller's lookup for each name, while gl_for_each_function walks the same tables and
// looks nothing up. The tables are constant; loading writes only to the caller's GlApi.
struct GlName {
    const char* name;
    size_t offset;
};

// One token gives both halves: GL_ENTRY(Clear) becomes { "glClear", offsetof(GlApi, Clear) }, so a
// name without a matching member does not compile.
#define GL_ENTRY(f)                                                                                          \
    { "gl" #f, offsetof(GlApi, f) }

const GlName common_names[] = {
    GL_ENTRY(GetString),     GL_ENTRY(ClearColor),
    GL_ENTRY(Viewport),      GL_ENTRY(GetIntegerv),
    GL_ENTRY(Enable),        GL_ENTRY(GenTextures),
    GL_ENTRY(BindTexture),   GL_ENTRY(TexParameteri),
    GL_ENTRY(TexImage2D),    GL_ENTRY(Clear),
    GL_ENTRY(Disable),       GL_ENTRY(DeleteTextures),
    GL_ENTRY(TexSubImage2D), GL_ENTRY(CopyTexSubImage2D),
    GL_ENTRY(Scissor),
};
const GlName gl11_names[] = {
    GL_ENTRY(MatrixMode), GL_ENTRY(LoadIdentity), GL_ENTRY(GenLists), GL_ENTRY(NewList), GL_ENTRY(Begin),
    GL_ENTRY(TexCoord2f), GL_ENTRY(Vertex3f),     GL_ENTRY(End),      GL_ENTRY(EndList), GL_ENTRY(PushAttrib),
    GL_ENTRY(PopAttrib),  GL_ENTRY(DeleteLists),  GL_ENTRY(CallList),
};
const GlName gl20_names[] = {
    GL_ENTRY(CreateShader),
    GL_ENTRY(ShaderSource),
    GL_ENTRY(CompileShader),
    GL_ENTRY(GetShaderiv),
    GL_ENTRY(GetShaderInfoLog),
    GL_ENTRY(DeleteShader),
    GL_ENTRY(CreateProgram),
    GL_ENTRY(AttachShader),
    GL_ENTRY(LinkProgram),
    GL_ENTRY(GetProgramiv),
    GL_ENTRY(GetProgramInfoLog),
    GL_ENTRY(DeleteProgram),
    GL_ENTRY(UseProgram),
    GL_ENTRY(GetAttribLocation),
    GL_ENTRY(GetUniformLocation),
    GL_ENTRY(VertexAttribPointer),
    GL_ENTRY(EnableVertexAttribArray),
    GL_ENTRY(Uniform1i),
    GL_ENTRY(DrawElements),
    GL_ENTRY(ActiveTexture),
};
// The suffix is part of the name looked up: glBindFramebufferEXT, not the core glBindFramebuffer.
const GlName fbo_names[] = {
    GL_ENTRY(BindFramebufferEXT),        GL_ENTRY(DeleteFramebuffersEXT),   GL_ENTRY(GenFramebuffersEXT),
    GL_ENTRY(CheckFramebufferStatusEXT), GL_ENTRY(FramebufferTexture2DEXT),
};
const GlName blit_names[] = {GL_ENTRY(BlitFramebufferEXT)};

#undef GL_ENTRY

template <size_t N> const char* load(GlApi& api, const GlName (&names)[N], GlLookup lookup) {
    for (const GlName& n : names) {
        // A null lookup counts as nothing found, so the table's first name is returned.
        void* p = lookup ? lookup(n.name) : nullptr;
        // Pointers stored before the gap stay set; later ones keep their old value.
        if (!p) return n.name;
        // A data pointer from the lookup stored into the function pointer's bytes.
        static_assert(sizeof(void*) == sizeof(void (*)()), "function and data pointers differ in size");
        // The offset counts bytes, hence the char cast before adding it.
        std::memcpy(reinterpret_cast<char*>(&api) + n.offset, &p, sizeof p);
    }
    return nullptr;
}

} // namespace

const char* gl_load_group(GlApi& api, GlGroup group, GlLookup lookup) {
    switch (group) {
    case GL_GROUP_COMMON:
        return load(api, common_names, lookup);
    case GL_GROUP_1_1:
        return load(api, gl11_names, lookup);
    case GL_GROUP_2_0:
        return load(api, gl20_names, lookup);
    case GL_GROUP_FBO:
        return load(api, fbo_names, lookup);
    // GL_GROUP_BLIT lands here, as would a value outside the enum.
    default:
        return load(api, blit_names, lookup);
    }
}

// A new table needs its own loop here as well as a case in gl_load_group. The context is passed
// through untouched.
void gl_for_each_function(void (*visit)(const char* name, size_t offset, void* context), void* context) {
    for (const GlName& n : common_names)
        visit(n.name, n.offset, context);
    for (const GlName& n : gl11_names)
        visit(n.name, n.offset, context);
    for (const GlName& n : gl20_names)
        visit(n.name, n.offset, context);
    for (const GlName& n : fbo_names)
        visit(n.name, n.offset, context);
    for (const GlName& n : blit_names)
        visit(n.name, n.offset, context);
}
