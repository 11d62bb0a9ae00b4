/*
 * Fills the table of OpenGL function pointers, either by looking each name up at run time or,
 * under Emscripten, by taking the addresses of functions linked in.
 */
#include "gl_api.h"

namespace sw {

bool GlApi::load(void* (*lookup)(const char* name), const char*& missing) {
    missing = nullptr;
#define SW_GL_LOAD(type, name)                                   \
    name = reinterpret_cast<type>(lookup("gl" #name));           \
    if (!name && !missing) missing = "gl" #name;
    SW_GL_FUNCTIONS(SW_GL_LOAD)
#undef SW_GL_LOAD
    return missing == nullptr;
}

#ifdef __EMSCRIPTEN__
void GlApi::link() {
#define SW_GL_LINK(type, name) name = &gl##name;
    SW_GL_FUNCTIONS(SW_GL_LINK)
#undef SW_GL_LINK
    es = true;
}
#endif

}  // namespace sw
