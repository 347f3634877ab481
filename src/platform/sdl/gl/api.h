/*
 * Keeps a single list of GL functions and expands it twice: here into the members of a table of
 * function pointers, and in loadGl() into the lookups that fill them. Calls go through the global
 * `gl`, whose pointers are null until loadGl() has run. A function added to the list gets both its
 * member and its lookup.
 */
#pragma once
// The GL entry points the renderer uses, loaded from the current context through SDL.
// Only calls that exist in both GL 3.3 core and GLES 3.0 belong in this list.
#include <GL/glcorearb.h>

#include <string>

// Each entry gives the function name without its "gl" prefix, then the same name in capitals,
// because the preprocessor cannot change case. X(BindBuffer, BINDBUFFER) leads to a member
// BindBuffer of type PFNGLBINDBUFFERPROC, looked up as "glBindBuffer". The capitals must belong to
// the same function: loadGl() casts to whatever type they name, so a mix-up with another valid
// name still compiles. Every line but the last needs its closing backslash.
#define BB_GL_FUNCTIONS(X)                                                                  \
  X(ActiveTexture, ACTIVETEXTURE) X(AttachShader, ATTACHSHADER)                             \
  X(BindBuffer, BINDBUFFER) X(BindFramebuffer, BINDFRAMEBUFFER)                             \
  X(BindRenderbuffer, BINDRENDERBUFFER) X(BindSampler, BINDSAMPLER)                         \
  X(BindTexture, BINDTEXTURE) X(BindVertexArray, BINDVERTEXARRAY)                           \
  X(BlendFunc, BLENDFUNC) X(BlitFramebuffer, BLITFRAMEBUFFER) X(BufferData, BUFFERDATA)     \
  X(BufferSubData, BUFFERSUBDATA) X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)         \
  X(Clear, CLEAR) X(ClearColor, CLEARCOLOR) X(ColorMask, COLORMASK)                         \
  X(CompileShader, COMPILESHADER) X(CreateProgram, CREATEPROGRAM)                           \
  X(CreateShader, CREATESHADER) X(CullFace, CULLFACE) X(DeleteBuffers, DELETEBUFFERS)       \
  X(DeleteFramebuffers, DELETEFRAMEBUFFERS) X(DeleteProgram, DELETEPROGRAM)                 \
  X(DeleteRenderbuffers, DELETERENDERBUFFERS) X(DeleteSamplers, DELETESAMPLERS)             \
  X(DeleteShader, DELETESHADER) X(DeleteTextures, DELETETEXTURES)                           \
  X(DeleteVertexArrays, DELETEVERTEXARRAYS) X(DepthFunc, DEPTHFUNC)                         \
  X(DepthMask, DEPTHMASK) X(Disable, DISABLE) X(DrawArrays, DRAWARRAYS)                     \
  X(DrawBuffers, DRAWBUFFERS) X(DrawElements, DRAWELEMENTS) X(Enable, ENABLE)               \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY) X(Finish, FINISH)                     \
  X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)                                       \
  X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D) X(FrontFace, FRONTFACE)                     \
  X(GenBuffers, GENBUFFERS) X(GenFramebuffers, GENFRAMEBUFFERS)                             \
  X(GenRenderbuffers, GENRENDERBUFFERS) X(GenSamplers, GENSAMPLERS)                         \
  X(GenTextures, GENTEXTURES) X(GenVertexArrays, GENVERTEXARRAYS)                           \
  X(GenerateMipmap, GENERATEMIPMAP) X(GetError, GETERROR) X(GetIntegerv, GETINTEGERV)       \
  X(GetProgramInfoLog, GETPROGRAMINFOLOG) X(GetProgramiv, GETPROGRAMIV)                     \
  X(GetShaderInfoLog, GETSHADERINFOLOG) X(GetShaderiv, GETSHADERIV)                         \
  X(GetString, GETSTRING) X(GetUniformLocation, GETUNIFORMLOCATION)                         \
  X(LinkProgram, LINKPROGRAM) X(PixelStorei, PIXELSTOREI) X(PolygonOffset, POLYGONOFFSET)   \
  X(ReadBuffer, READBUFFER) X(ReadPixels, READPIXELS)                                       \
  X(RenderbufferStorage, RENDERBUFFERSTORAGE)                                               \
  X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE)                         \
  X(SamplerParameteri, SAMPLERPARAMETERI) X(Scissor, SCISSOR) X(ShaderSource, SHADERSOURCE) \
  X(TexImage2D, TEXIMAGE2D) X(TexParameteri, TEXPARAMETERI) X(TexSubImage2D, TEXSUBIMAGE2D)  \
  X(Uniform1f, UNIFORM1F)                                                                   \
  X(Uniform1i, UNIFORM1I) X(Uniform2f, UNIFORM2F) X(Uniform3f, UNIFORM3F)                   \
  X(Uniform4f, UNIFORM4F) X(UniformMatrix3fv, UNIFORMMATRIX3FV)                             \
  X(UniformMatrix4fv, UNIFORMMATRIX4FV) X(UseProgram, USEPROGRAM)                           \
  X(VertexAttribPointer, VERTEXATTRIBPOINTER) X(Viewport, VIEWPORT)

namespace eng {

// One pointer for each list entry, called like a function, as in gl.Clear(mask). A pointer is null
// before loading and also afterwards if its name was missing, so the result of loadGl() has to be
// looked at before the first call.
struct GlApi {
// Defined only for the expansion below and removed again, while BB_GL_FUNCTIONS stays defined
// because loadGl() expands it with a macro of its own.
#define BB_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
  BB_GL_FUNCTIONS(BB_GL_MEMBER)
#undef BB_GL_MEMBER
};

// The table of the current context; filled by loadGl().
extern GlApi gl;

// Loads every entry point of the list from the current context. Returns the names that
// are missing, comma separated; empty when all were found.
std::string loadGl();

}  // namespace eng
