// The dense art a phone downloads holds, in WebP, exactly the pixels of the pack of
// its density, so the GPU's frames from it are those of the software reference.
#include <webp/decode.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/gpu/dense_art.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// A file that can't be opened gives an empty vector and no error; the callers' ASSERT on
// read_index is what stops the test then.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DenseArt, EveryFrameDecodesToItsPackFrameExactly) {
    for (int density : {2, 3}) {
        SCOPED_TRACE(density);
        Assets assets;
        SoftRenderer pack(density);
        ASSERT_TRUE(pack.load_pack(SILKWARD_TEST_PACK, assets));
        const std::vector<std::uint8_t> bytes =
            file_bytes(dense::path_beside(SoftRenderer::dense_pack_path(SILKWARD_TEST_PACK, density)));
        const auto index = dense::read_index(bytes.data(), bytes.size());
        ASSERT_TRUE(index);
        EXPECT_EQ(index->density, density);
        ASSERT_EQ(index->sprites.size(), size_t(assets.count()));
        size_t frames = 0, translucent = 0;
        for (size_t i = 0; i < index->sprites.size(); ++i) {
            const dense::Sprite& s = index->sprites[i];
            const SpriteId id = assets.find(s.name);
            // A sprite's place in the index has to equal its SpriteId, so the order counts as well
            // as the names.
            ASSERT_EQ(id, SpriteId(i)) << s.name;
            ASSERT_EQ(s.frames.size(), assets.get(id)->frames.size()) << s.name;
            for (size_t n = 0; n < s.frames.size(); ++n) {
                const dense::Frame& f = s.frames[n];
                const FrameView* want = pack.frame_pixels(id, int(n));
                ASSERT_TRUE(want);
                // Has to be an ASSERT: the memcmp below takes its length from f.w and f.h, and
                // would read past the pack's pixels if those were larger.
                ASSERT_EQ(std::tie(f.ox, f.oy, f.w, f.h, f.opaque),
                          std::tie(want->ox, want->oy, want->w, want->h, want->opaque))
                    << s.name << " frame " << n;
                if (f.w * f.h == 0) continue;
                int w = 0, h = 0;
                // BGRA bytes are the ARGB words the pack holds.
                std::uint8_t* got = WebPDecodeBGRA(bytes.data() + f.offset, f.size, &w, &h);
                ASSERT_TRUE(got) << s.name << " frame " << n;
                EXPECT_EQ(w, f.w);
                EXPECT_EQ(h, f.h);
                // The sizes are tested first so that memcmp runs only when the decoded buffer is
                // as long as the frame. The result is kept and checked after WebPFree.
                const bool same = w == f.w && h == f.h &&
                                  std::memcmp(got, want->px, size_t(f.w) * size_t(f.h) * 4) == 0;
                // Alpha is the fourth byte of each pixel, at byte 11 for p = 2. Only values from 1
                // to 254 count.
                for (int p = 0; p < w * h; ++p) translucent += got[p * 4 + 3] != 0 && got[p * 4 + 3] != 255;
                WebPFree(got);
                EXPECT_TRUE(same) << s.name << " frame " << n;
                ++frames;
            }
        }
        // Keeps the test from passing when the loops compared next to nothing.
        EXPECT_GT(frames, 100u);
        // Soft edges are where premultiplying shows; the art has plenty.
        EXPECT_GT(translucent, 10000u);
    }
}

TEST(DenseArt, ADamagedIndexIsRefused) {
    const std::vector<std::uint8_t> bytes =
        file_bytes(dense::path_beside(SoftRenderer::dense_pack_path(SILKWARD_TEST_PACK, 3)));
    ASSERT_TRUE(dense::read_index(bytes.data(), bytes.size()));
    // The first frame record of the first sprite sits after the header and the
    // sprite's name and frame count.
    std::uint32_t name = 0;
    std::memcpy(&name, bytes.data() + 16, 4);
    // The name is padded to a multiple of four. A 7-byte name takes (7 + 3) & ~3 = 8 bytes, so the
    // record starts at 16 + 4 + 8 + 4 = 32.
    const size_t frame = 16 + 4 + ((name + 3) & ~3u) + 4;
    struct Case {
        const char* what;
        size_t at;
        std::uint32_t value;
    };
    // Each case overwrites one 32-bit field. The huge values also catch sums that wrap: in 32
    // bits, 20 + 0xFFFFFFF0 is 4, and an offset plus 0xFFFFFFFF is the offset less one, both of
    // which look in range.
    const Case cases[] = {
        {"another magic", 0, 0x4B505753u},
        {"another version", 4, 99},
        {"no density", 8, 0},
        {"more sprites than the file holds", 12, 1u << 30},
        {"a name past the end", 16, 0xFFFFFFF0u},
        {"a negative crop", frame, 0xFFFFFFFFu},
        {"a frame's data past the end", frame + 20, std::uint32_t(bytes.size())},
        {"a frame's data longer than the file", frame + 24, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so a refusal is owed to this case's field alone.
        std::vector<std::uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + c.at, &c.value, 4);
        EXPECT_FALSE(dense::read_index(damaged.data(), damaged.size())) << c.what;
    }
    // The buffer stays whole and only the stated size shrinks, so the reader must go by the size.
    // 15 is one byte short of the header, and frame + 10 ends inside the first frame record.
    for (size_t cut : {size_t(0), size_t(15), frame + 10, bytes.size() / 2})
        EXPECT_FALSE(dense::read_index(bytes.data(), cut)) << "cut at " << cut;
}

TEST(DenseArt, SitsBesideItsPack) {
    EXPECT_EQ(dense::path_beside("/a/silkward@3x.pak"), "/a/silkward@3x.art");
    // The only dot is in the directory's name; cutting at the last dot of the whole path would
    // give "/a.art".
    EXPECT_EQ(dense::path_beside("/a.b/silkward"), "/a.b/silkward.art");
}

}  // namespace
}  // namespace sw::test
