// Bilinear scaling of the game's screen image to the size the window shows it at,
// for the software path, where doing it here costs a third of SDL's own stretch.
// Pixels are ARGB words; a band of rows can be redone alone when only it changed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../render/pixmap.h"

namespace sw {

class Scaler {
public:
    // Scales `src` to dw x dh into `dst` (rows `pitch` words apart), redoing only the
    // output rows that the source rows [first, last] reach. Returns the output rows
    // written, [out_first, out_last].
    void scale(const Pixmap& src, int first, int last, std::uint32_t* dst, int pitch, int dw, int dh, int& out_first,
               int& out_last);
    // The output rows that source rows [first, last] reach, for an output dh high.
    void rows_reached(int src_h, int dh, int first, int last, int& out_first, int& out_last);

private:
    void prepare(int sw, int sh, int dw, int dh);
    struct Tap {
        int i;          // the first source pixel (or row)
        std::uint32_t w;  // the next one's weight, 0..256
    };
    int sw_ = 0, sh_ = 0, dw_ = 0, dh_ = 0;
    std::vector<Tap> cols_, rows_;
    std::vector<std::uint32_t> line_;
    std::vector<std::uint64_t> wide_;
};

}  // namespace sw
