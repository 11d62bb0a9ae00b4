// The art pack's LZ4 block decoder against Debian's liblz4: blocks that liblz4
// writes (fast, default and high compression, of random bytes, repeated pixels and
// the game's own frames) decode to the same bytes whole and a piece at a time, and a
// damaged block never comes out as anything liblz4 would not decode it to.
#include <lz4.h>
#include <lz4hc.h>

#include <functional>
#include <random>

#include "platform/render/lz4_block.h"
#include "platform/render/pack_reader.h"
#include "support/harness.h"

namespace sw::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Decodes with our decoder in steps of `budget` bytes; nothing for a damaged block.
std::optional<Bytes> ours(const Bytes& block, size_t raw, size_t budget) {
    Bytes out(raw + 1, 0xA5);  // one guard byte past the end
    Lz4Block b(block.data(), block.size(), out.data(), raw);
    Lz4Block::State s;
    size_t before = 0;
    while ((s = b.step(budget)) == Lz4Block::State::More) {
        EXPECT_GE(b.written() - before, std::min(budget, raw - before)) << "a step does at least its budget";
        before = b.written();
    }
    EXPECT_EQ(out[raw], 0xA5) << "written past the end";
    if (s != Lz4Block::State::Done) return std::nullopt;
    out.pop_back();
    return out;
}

std::optional<Bytes> theirs(const Bytes& block, size_t raw) {
    Bytes out(raw + 1);  // never empty: liblz4 wants somewhere to write
    const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(out.data()),
                                      int(block.size()), int(raw));
    if (n != int(raw)) return std::nullopt;
    out.pop_back();
    return out;
}

struct Compressor {
    const char* name;
    std::function<int(const char*, char*, int, int)> run;
};
const Compressor kCompressors[] = {
    {"fast, acceleration 8", [](const char* s, char* d, int n, int cap) { return LZ4_compress_fast(s, d, n, cap, 8); }},
    {"default", [](const char* s, char* d, int n, int cap) { return LZ4_compress_default(s, d, n, cap); }},
    {"high compression 12", [](const char* s, char* d, int n, int cap) { return LZ4_compress_HC(s, d, n, cap, 12); }},
};

Bytes compress(const Compressor& c, const Bytes& raw) {
    Bytes out(size_t(LZ4_compressBound(int(raw.size()))));
    static const char nothing = 0;  // liblz4's high compression reads through even an empty source
    const char* src = raw.empty() ? &nothing : reinterpret_cast<const char*>(raw.data());
    const int n = c.run(src, reinterpret_cast<char*>(out.data()), int(raw.size()), int(out.size()));
    EXPECT_GT(n, 0);
    out.resize(size_t(n));
    return out;
}

// Inputs that make every kind of sequence: none at all, literals only, short and
// long matches, matches that overlap their own output, lengths of 15 and 270 that
// need extra length bytes.
std::vector<std::pair<std::string, Bytes>> made_inputs() {
    std::mt19937 rng(20261225);
    std::vector<std::pair<std::string, Bytes>> in;
    auto random = [&](size_t n, int alphabet) {
        Bytes b(n);
        for (auto& x : b) x = std::uint8_t(rng() % unsigned(alphabet));
        return b;
    };
    in.emplace_back("empty", Bytes{});
    for (size_t n : {1, 5, 12, 13, 19, 4096, 100000}) in.emplace_back("random " + std::to_string(n), random(n, 256));
    in.emplace_back("four letters", random(70000, 4));
    Bytes pixels;  // runs of premultiplied pixels, as a frame's transparent margins and flat fills
    for (int run = 0; run < 300; ++run) {
        const std::uint32_t p = run % 3 == 0 ? 0u : std::uint32_t(rng()) | 0xFF000000u;
        for (unsigned k = 0; k < 1 + rng() % 700; ++k)
            for (int c = 0; c < 4; ++c) pixels.push_back(std::uint8_t(p >> (8 * c)));
    }
    in.emplace_back("pixel runs", pixels);
    in.emplace_back("one byte repeated", Bytes(65536 + 270, 7));
    return in;
}

TEST(Lz4Block, DecodesWhatLiblz4WritesWholeAndPieceByPiece) {
    for (const auto& [what, raw] : made_inputs())
        for (const Compressor& c : kCompressors) {
            SCOPED_TRACE(what + ", " + c.name);
            const Bytes block = compress(c, raw);
            ASSERT_EQ(theirs(block, raw.size()), raw);
            for (size_t budget : {size_t(1), size_t(7), size_t(4096), SIZE_MAX}) {
                SCOPED_TRACE("steps of " + std::to_string(budget));
                EXPECT_EQ(ours(block, raw.size(), budget), raw);
            }
        }
}

TEST(Lz4Block, DecodesEveryFrameOfTheGamesPackAsLiblz4Does) {
    std::optional<PackContents> pack = read_pack(PackFile::open(SILKWARD_TEST_PACK));
    ASSERT_TRUE(pack);
    size_t frames = 0;
    for (const PackSprite& s : pack->sprites)
        for (const PackFrame& f : s.frames) {
            if (f.raw == 0) continue;
            SCOPED_TRACE(s.info.name);
            Bytes block(f.stored);
            ASSERT_TRUE(pack->file->read(f.offset, f.stored, block.data()));
            const std::optional<Bytes> want = theirs(block, f.raw);
            ASSERT_TRUE(want);
            EXPECT_EQ(ours(block, f.raw, SIZE_MAX), want);
            // Decoding ahead spreads a frame over the frames of about a megabyte a millisecond.
            if (frames++ % 16 == 0) {
                EXPECT_EQ(ours(block, f.raw, 1 << 16), want);
            }
            // The same pixels compressed the other ways.
            if (frames % 32 == 0) {
                for (const Compressor& c : kCompressors) EXPECT_EQ(ours(compress(c, *want), f.raw, 5000), want) << c.name;
            }
        }
    EXPECT_GT(frames, 100u);
}

TEST(Lz4Block, ADamagedBlockNeverDecodesToWhatLiblz4WouldNot) {
    std::mt19937 rng(7);
    for (const auto& [what, raw] : made_inputs()) {
        if (raw.size() > 20000) continue;
        SCOPED_TRACE(what);
        const Bytes good = compress(kCompressors[1], raw);
        // A block cut short can never fill its output; nor can one with a byte to spare.
        for (size_t keep = 0; keep < good.size(); keep += 1 + good.size() / 40)
            EXPECT_FALSE(ours(Bytes(good.begin(), good.begin() + std::ptrdiff_t(keep)), raw.size(), 97)) << keep;
        Bytes longer = good;
        longer.push_back(0x10);
        EXPECT_FALSE(ours(longer, raw.size(), 97));
        // A changed byte may still make a block (a literal changed), but then the
        // same one liblz4 makes of it.
        for (int k = 0; k < 60; ++k) {
            Bytes b = good;
            b[rng() % b.size()] ^= std::uint8_t(1 + rng() % 255);
            const std::optional<Bytes> mine = ours(b, raw.size(), 97);
            if (mine) {
                EXPECT_EQ(theirs(b, raw.size()), mine);
            }
        }
    }
}

}  // namespace
}  // namespace sw::test
