// The OpenGL ES 3 calls the GPU compositor makes, gathered in one table so that the
// desktop can fetch them from whatever context SDL made (OpenGL ES 3 or 3.3 core)
// and the web can point them at the browser's WebGL2.
#pragma once
#ifndef GL_GLES_PROTOTYPES
#ifdef __EMSCRIPTEN__
// This must be set before the GLES header is included, because the header declares the gl
// functions themselves only when it is nonzero. link() takes the address of each of them, so
// without the declarations it would not compile.
#define GL_GLES_PROTOTYPES 1  // the browser's WebGL2 is linked in
#else
// With 0 the header still gives the constants and the pointer types, but no functions. A stray
// direct call such as glClear() then fails to compile here, instead of going past the table and
// needing a GL library at link time.
#define GL_GLES_PROTOTYPES 0
#endif
#endif
#include <GLES3/gl3.h>

namespace sw {

// Each row pairs a pointer type with a function's name without its gl prefix, and X says what to
// make of it. The row for Clear becomes the member Clear, is looked up by load() as "glClear" and
// is set by link() to &glClear, so a new call needs only a new row here. The type must match the
// name: load() casts whatever it is given, so a wrong type would go unnoticed there. Rows are
// joined by backslashes, so a line comment inside the list would swallow the rows after it.
#define SW_GL_FUNCTIONS(X)                                                             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                             \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                       \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                               \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                       \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                   \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                         \
    X(PFNGLCLEARPROC, Clear)                                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                           \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                 \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                 \
    X(PFNGLDISABLEPROC, Disable)                                                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                 \
    X(PFNGLENABLEPROC, Enable)                                                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                       \
    X(PFNGLFINISHPROC, Finish)                                                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                 \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                               \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                       \
    X(PFNGLGETERRORPROC, GetError)                                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                               \
    X(PFNGLGETSTRINGPROC, GetString)                                                   \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                 \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                 \
    X(PFNGLSCISSORPROC, Scissor)                                                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                             \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                   \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                   \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                               \
    X(PFNGLVIEWPORTPROC, Viewport)

// Code that draws calls through these members, as in gl_.Clear(...), so load() or link() has to
// fill them before the first use. load() leaves `es` as it was, while link() sets it to true; on a
// desktop core context it must therefore be set to false separately, before GlCompositor::init()
// reads it to choose the version line of the shaders.
struct GlApi {
// Members start as null, so an unfilled table holds no stray addresses; calling through one of
// them before it is filled is still undefined.
#define SW_GL_MEMBER(type, name) type name = nullptr;
    // This use of the list declares the members, in the order of its rows.
    SW_GL_FUNCTIONS(SW_GL_MEMBER)
#undef SW_GL_MEMBER
    // GLSL ES 3.00 or, on a desktop core context, GLSL 3.30.
    bool es = true;

    // Fetches every call by its name ("glActiveTexture"); false if any is missing,
    // with `missing` naming the first.
    bool load(void* (*lookup)(const char* name), const char*& missing);
#ifdef __EMSCRIPTEN__
    // The calls as linked in, on the WebGL2 context made current.
    void link();
#endif
};

}  // namespace sw
