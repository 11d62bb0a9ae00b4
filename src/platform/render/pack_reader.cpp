/*
 * Opens an art pack, from a file or from bytes in memory, and turns its index into sprites and
 * fonts. read_pack reads a head of the pack and read_index walks it through one Reader, whose
 * position read_sprite and read_font carry forward, so records must be read in their stored order.
 * Sprite frames stay in the pack, with only their offsets and sizes kept, while glyph images are
 * read at once. The first value out of range fails the whole parse.
 */
#include "pack_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "../pack_format.h"

namespace sw {

namespace {

// No frame, canvas or glyph of the game's art comes near this many pixels a side.
constexpr std::int32_t kMaxSide = 1 << 14;
constexpr std::int32_t kMaxFontPixels = 1024;

// Reads little-endian records from the pack's index, refusing to run past its end.
struct Reader {
    const std::uint8_t* data;
    size_t size, at = 0;
    // Copies byte by byte because a record may start at an odd address; on failure `at` stays
    // where it was.
    template <class T> bool get(T& out) {
        if (at + sizeof(T) > size) return false;
        std::memcpy(&out, data + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    // A length, the bytes, then padding to a multiple of four: a name of 5 bytes moves `at` on by
    // 8. The subtraction cannot wrap, since a get that succeeded leaves `at` within `size`.
    bool name(std::string& out) {
        std::uint32_t n = 0;
        if (!get(n) || n > size - at) return false;
        out.assign(reinterpret_cast<const char*>(data + at), n);
        at += (size_t(n) + 3) & ~size_t(3);
        return at <= size;
    }
};

bool within(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

bool read_sprite(Reader& r, const PackFile& file, PackSprite& out) {
    SpriteInfo& info = out.info;
    std::int32_t v[8];
    std::uint32_t frames = 0;
    if (!r.name(info.name)) return false;
    for (auto& x : v)
        if (!r.get(x)) return false;
    // Each frame's record takes 32 bytes, eight fields of four, so a count the file could not hold
    // is refused before the resize below asks for memory.
    if (!r.get(frames) || frames > file.size() / 32) return false;
    if (!within(v[0], 0, kMaxSide) || !within(v[1], 0, kMaxSide) || !within(v[2], -kMaxSide, kMaxSide) ||
        !within(v[3], -kMaxSide, kMaxSide))
        return false;
    info.width = v[0]; info.height = v[1]; info.origin_x = v[2]; info.origin_y = v[3];
    info.bbox = Box{double(v[4]), double(v[5]), double(v[6]), double(v[7])};
    out.frames.resize(frames);
    for (PackFrame& f : out.frames) {
        std::int32_t c[4];
        std::uint32_t opaque = 0;
        for (auto& x : c)
            if (!r.get(x)) return false;
        if (!r.get(opaque) || !r.get(f.offset) || !r.get(f.stored) || !r.get(f.raw)) return false;
        // A crop lies on its canvas, which the halving and the taps rely on.
        if (!within(c[2], 0, info.width) || !within(c[3], 0, info.height) || !within(c[0], 0, info.width - c[2]) ||
            !within(c[1], 0, info.height - c[3]))
            return false;
        // Four bytes a pixel, then four a row for its span: a 10 by 3 crop needs 120 + 12 = 132.
        // The side limits keep the product from overflowing.
        const size_t raw = size_t(c[2]) * size_t(c[3]) * 4 + size_t(c[3]) * 4;
        // An LZ4 block cannot come out more than 255 times its size, so a frame
        // that claims more is damaged, and is not given the memory it asks for.
        if (raw != f.raw || !file.inside(f.offset, f.stored) || raw > size_t(f.stored) * 256 + 64) return false;
        f.ox = c[0]; f.oy = c[1]; f.w = c[2]; f.h = c[3];
        f.opaque = opaque != 0;
        info.frames.push_back(Box{double(c[0]), double(c[1]), double(c[0] + c[2]), double(c[1] + c[3])});
    }
    return true;
}

bool read_font(Reader& r, const PackFile& file, BakedFont& font) {
    std::int32_t v[3];
    if (!r.name(font.name)) return false;
    for (auto& x : v)
        if (!r.get(x)) return false;
    if (!r.get(font.first) || !r.get(font.count)) return false;
    // A font with no glyphs could draw nothing, not even the "?" of a missing one.
    if (font.count == 0 || font.count > 256 || font.first > 255 || font.count > 256 - font.first) return false;
    if (!within(v[0], 1, kMaxFontPixels) || !within(v[1], 0, 4 * kMaxFontPixels) || !within(v[2], 1, kMaxFontPixels))
        return false;
    font.px = v[0]; font.line_skip = v[1]; font.height = v[2];
    // The images are read only after the rest of the font has passed, so a head that ends inside
    // this font costs no reads for its glyphs.
    std::vector<std::uint32_t> glyph_at;  // where each glyph's image is in the pack
    for (std::uint32_t g = 0; g < font.count; ++g) {
        std::int32_t w = 0;
        std::uint32_t offset = 0;
        if (!r.get(w) || !r.get(offset) || !within(w, 0, 4 * kMaxFontPixels) ||
            !file.inside(offset, size_t(w) * size_t(font.height)))
            return false;
        font.widths.push_back(w);
        glyph_at.push_back(offset);
    }
    // One two-byte step for each ordered pair of glyphs: 95 glyphs have 9025 steps in 18050 bytes,
    // and `at` moves on by 18052. That padding may carry `at` past the end, where the next get
    // fails.
    const size_t steps = size_t(font.count) * font.count;
    if (r.at + steps * 2 > r.size) return false;
    font.steps.resize(steps);
    std::memcpy(font.steps.data(), r.data + r.at, steps * 2);
    r.at += (steps * 2 + 3) & ~size_t(3);
    // The pen only moves forward: a line's width is never less than its last glyph's.
    if (!std::all_of(font.steps.begin(), font.steps.end(), [](std::int16_t s) { return within(s, 0, 4 * kMaxFontPixels); }))
        return false;
    for (std::uint32_t g = 0; g < font.count; ++g) {
        const size_t n = size_t(font.widths[g]) * size_t(font.height);
        // A glyph of no width still gets an empty image, so that `alpha` and `widths` share their
        // indices.
        font.alpha.emplace_back(n);
        if (n > 0 && !file.read(glyph_at[g], n, font.alpha.back().data())) return false;
    }
    return true;
}

// The index must hold at least 16 bytes, which read_pack ensures; that is why the magic and the
// three counts are read unchecked. `out.file` must already be set.
bool read_index(const std::vector<std::uint8_t>& index, PackContents& out) {
    Reader r{index.data(), index.size()};
    char magic[4];
    std::memcpy(magic, index.data(), 4);
    r.at = 4;
    std::uint32_t version = 0, sprites = 0, fonts = 0;
    r.get(version);
    r.get(sprites);
    r.get(fonts);
    if (std::memcmp(magic, pack::kMagic, 4) != 0 || version != pack::kVersion) return false;
    // An earlier try on a shorter head may have left some sprites and fonts here.
    out.sprites.clear();
    out.fonts.clear();
    for (std::uint32_t s = 0; s < sprites; ++s) {
        PackSprite sprite;
        if (!read_sprite(r, *out.file, sprite)) return false;
        out.sprites.push_back(std::move(sprite));
    }
    for (std::uint32_t f = 0; f < fonts; ++f) {
        BakedFont font;
        if (!read_font(r, *out.file, font)) return false;
        out.fonts.push_back(std::move(font));
    }
    return true;
}

}  // namespace

std::unique_ptr<PackFile> PackFile::open(const std::string& path) {
    std::unique_ptr<PackFile> f(new PackFile);
    f->fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // On failure the destructor closes whatever was opened.
    if (f->fd_ < 0 || fstat(f->fd_, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    f->size_ = size_t(st.st_size);
    return f;
}

std::unique_ptr<PackFile> PackFile::in_memory(std::vector<std::uint8_t> bytes) {
    std::unique_ptr<PackFile> f(new PackFile);
    // Taken before the move, which empties `bytes`.
    f->size_ = bytes.size();
    f->bytes_ = std::move(bytes);
    return f;
}

PackFile::~PackFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool PackFile::read(size_t offset, size_t n, std::uint8_t* out) const {
    // The offset is clamped before it is narrowed, so that one past 32 bits cannot wrap round to a
    // small, valid one; the second test then refuses it.
    if (!inside(std::uint32_t(std::min<size_t>(offset, UINT32_MAX)), n) || offset > UINT32_MAX) return false;
    if (fd_ < 0) {
        if (n > 0) std::memcpy(out, bytes_.data() + offset, n);
        return true;
    }
    while (n > 0) {
        // pread may return fewer bytes than asked, hence the loop; an error or the end of the file
        // fails the read, with `out` perhaps partly written.
        const ssize_t got = ::pread(fd_, out, n, off_t(offset));
        if (got <= 0) return false;
        out += got;
        offset += size_t(got);
        n -= size_t(got);
    }
    return true;
}

// With `first` 32 and `count` 95, 'A' (65) gives 33, and 200 falls back to '?' (63), giving 31.
// The result is -1 when the font lacks '?' too, so callers must check before indexing.
int BakedFont::glyph(unsigned char c) const {
    if (c >= first && c - first < count) return int(c - first);
    return '?' >= first && '?' - first < count ? int('?' - first) : -1;
}

std::optional<PackContents> read_pack(std::unique_ptr<PackFile> file) {
    if (!file || file->size() < 16) return std::nullopt;
    PackContents out;
    out.file = std::move(file);
    const size_t size = out.file->size();
    // The index comes first; read as much as it may take, more if it takes more.
    for (size_t head = std::min<size_t>(size, 256 << 10);; head = std::min(size, head * 4)) {
        std::vector<std::uint8_t> index(head);
        if (!out.file->read(0, head, index.data())) return std::nullopt;
        if (read_index(index, out)) return out;
        // A damaged index and one cut short by the head fail alike, so only a failure on the whole
        // file is final.
        if (head == size) return std::nullopt;
    }
}

// `spans` must hold a start and an end for each of `h` rows. With `w` 10, the pair 3, 10 passes
// and 4, 11 fails; equal ends make an empty row.
bool spans_fit(const std::uint16_t* spans, int w, int h) {
    for (size_t i = 0; i < size_t(h) * 2; i += 2)
        if (spans[i] > spans[i + 1] || spans[i + 1] > w) return false;
    return true;
}

}  // namespace sw
