// The OpenGL functions the renderer calls, reached by name at run time (no OpenGL library is
// linked), with the few types and constants they need.
#pragma once
#include <cstddef>

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLsizei = int;
using GLfloat = float;
using GLubyte = unsigned char;
using GLushort = unsigned short;
using GLchar = char;

#if defined(_WIN32)
#define LUMO_GLAPI __stdcall
#else
#define LUMO_GLAPI
#endif

enum : GLenum {
    GL_NO_ERROR_VALUE = 0,
    GL_TRIANGLES = 0x0004,
    GL_TRIANGLE_STRIP = 0x0005,
    GL_COLOR_BUFFER_BIT = 0x00004000,
    GL_VIEWPORT_BIT = 0x00000800,
    GL_SCISSOR_TEST = 0x0C11,
    GL_TEXTURE_2D = 0x0DE1,
    GL_MAX_TEXTURE_SIZE = 0x0D33,
    GL_UNSIGNED_BYTE = 0x1401,
    GL_UNSIGNED_SHORT = 0x1403,
    GL_FLOAT = 0x1406,
    GL_MODELVIEW = 0x1700,
    GL_PROJECTION = 0x1701,
    GL_ALPHA = 0x1906,
    GL_RGBA = 0x1908,
    GL_VERSION = 0x1F02,
    GL_EXTENSIONS = 0x1F03,
    GL_NEAREST = 0x2600,
    GL_LINEAR = 0x2601,
    GL_TEXTURE_MAG_FILTER = 0x2800,
    GL_TEXTURE_MIN_FILTER = 0x2801,
    GL_COMPILE = 0x1300,
    GL_TEXTURE0 = 0x84C0,
    GL_TEXTURE1 = 0x84C1,
    GL_FRAGMENT_SHADER = 0x8B30,
    GL_VERTEX_SHADER = 0x8B31,
    GL_COMPILE_STATUS = 0x8B81,
    GL_LINK_STATUS = 0x8B82,
    GL_INFO_LOG_LENGTH = 0x8B84,
    GL_FRAMEBUFFER_EXT = 0x8D40,
    GL_FRAMEBUFFER_BINDING_EXT = 0x8CA6,
    GL_DRAW_FRAMEBUFFER_EXT = 0x8CA9,
    GL_READ_FRAMEBUFFER_EXT = 0x8CA8,
    GL_COLOR_ATTACHMENT0_EXT = 0x8CE0,
    GL_FRAMEBUFFER_COMPLETE_EXT = 0x8CD5,
};

// One pointer per function; a group is complete when every pointer of it was found.
struct GlApi {
    // Always.
    const GLubyte*(LUMO_GLAPI* GetString)(GLenum);
    void(LUMO_GLAPI* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(LUMO_GLAPI* Viewport)(GLint, GLint, GLsizei, GLsizei);
    void(LUMO_GLAPI* GetIntegerv)(GLenum, GLint*);
    void(LUMO_GLAPI* Enable)(GLenum);
    void(LUMO_GLAPI* GenTextures)(GLsizei, GLuint*);
    void(LUMO_GLAPI* BindTexture)(GLenum, GLuint);
    void(LUMO_GLAPI* TexParameteri)(GLenum, GLenum, GLint);
    void(LUMO_GLAPI* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    void(LUMO_GLAPI* Clear)(GLbitfield);
    void(LUMO_GLAPI* Disable)(GLenum);
    void(LUMO_GLAPI* DeleteTextures)(GLsizei, const GLuint*);
    void(LUMO_GLAPI* TexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                    const void*);
    void(LUMO_GLAPI* CopyTexSubImage2D)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei);
    void(LUMO_GLAPI* Scissor)(GLint, GLint, GLsizei, GLsizei);
    // 1.1 path.
    void(LUMO_GLAPI* MatrixMode)(GLenum);
    void(LUMO_GLAPI* LoadIdentity)();
    GLuint(LUMO_GLAPI* GenLists)(GLsizei);
    void(LUMO_GLAPI* NewList)(GLuint, GLenum);
    void(LUMO_GLAPI* Begin)(GLenum);
    void(LUMO_GLAPI* TexCoord2f)(GLfloat, GLfloat);
    void(LUMO_GLAPI* Vertex3f)(GLfloat, GLfloat, GLfloat);
    void(LUMO_GLAPI* End)();
    void(LUMO_GLAPI* EndList)();
    void(LUMO_GLAPI* PushAttrib)(GLbitfield);
    void(LUMO_GLAPI* PopAttrib)();
    void(LUMO_GLAPI* DeleteLists)(GLuint, GLsizei);
    void(LUMO_GLAPI* CallList)(GLuint);
    // 2.0 path.
    GLuint(LUMO_GLAPI* CreateShader)(GLenum);
    void(LUMO_GLAPI* ShaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*);
    void(LUMO_GLAPI* CompileShader)(GLuint);
    void(LUMO_GLAPI* GetShaderiv)(GLuint, GLenum, GLint*);
    void(LUMO_GLAPI* GetShaderInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*);
    void(LUMO_GLAPI* DeleteShader)(GLuint);
    GLuint(LUMO_GLAPI* CreateProgram)();
    void(LUMO_GLAPI* AttachShader)(GLuint, GLuint);
    void(LUMO_GLAPI* LinkProgram)(GLuint);
    void(LUMO_GLAPI* GetProgramiv)(GLuint, GLenum, GLint*);
    void(LUMO_GLAPI* GetProgramInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*);
    void(LUMO_GLAPI* DeleteProgram)(GLuint);
    void(LUMO_GLAPI* UseProgram)(GLuint);
    GLint(LUMO_GLAPI* GetAttribLocation)(GLuint, const GLchar*);
    GLint(LUMO_GLAPI* GetUniformLocation)(GLuint, const GLchar*);
    void(LUMO_GLAPI* VertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
    void(LUMO_GLAPI* EnableVertexAttribArray)(GLuint);
    void(LUMO_GLAPI* Uniform1i)(GLint, GLint);
    void(LUMO_GLAPI* DrawElements)(GLenum, GLsizei, GLenum, const void*);
    void(LUMO_GLAPI* ActiveTexture)(GLenum);
    // Framebuffer objects.
    void(LUMO_GLAPI* BindFramebufferEXT)(GLenum, GLuint);
    void(LUMO_GLAPI* DeleteFramebuffersEXT)(GLsizei, const GLuint*);
    void(LUMO_GLAPI* GenFramebuffersEXT)(GLsizei, GLuint*);
    GLenum(LUMO_GLAPI* CheckFramebufferStatusEXT)(GLenum);
    void(LUMO_GLAPI* FramebufferTexture2DEXT)(GLenum, GLenum, GLenum, GLuint, GLint);
    // Framebuffer blit.
    void(LUMO_GLAPI* BlitFramebufferEXT)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                                         GLenum);
};

enum GlGroup { GL_GROUP_COMMON, GL_GROUP_1_1, GL_GROUP_2_0, GL_GROUP_FBO, GL_GROUP_BLIT };

// Finds a function by name: SDL_GL_GetProcAddress in the program, a fake in the tests.
using GlLookup = void* (*)(const char* name);

// Looks up every function of the group into api. Returns null when all were found, else the
// name of the first one missing (the group's pointers are then partly set).
const char* gl_load_group(GlApi& api, GlGroup group, GlLookup lookup);

// Calls visit with the name and the offset within GlApi of every function of every group.
void gl_for_each_function(void (*visit)(const char* name, size_t offset, void* context), void* context);
