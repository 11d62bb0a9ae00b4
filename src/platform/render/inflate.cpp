#include "inflate.h"

#include <climits>

// stb_image's zlib decoder: small, quick, and it builds for every target the game has.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_ASSERT(x) ((void)0)
#include <stb_image.h>

namespace sw {

bool inflate_exact(const std::uint8_t* in, size_t in_size, std::uint8_t* out, size_t out_size) {
    if (in_size > size_t(INT_MAX) || out_size > size_t(INT_MAX)) return false;
    if (out_size == 0) return true;
    const int got = stbi_zlib_decode_buffer(reinterpret_cast<char*>(out), int(out_size),
                                            reinterpret_cast<const char*>(in), int(in_size));
    return got == int(out_size);
}

}  // namespace sw
