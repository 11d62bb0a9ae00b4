// Every sprite frame the compositor can draw, by sprite id and frame: its crop, known
// from the start, and its pixels, decoded from the pack when first drawn and kept
// within a budget, those drawn longest ago dropped first. A frame can also be decoded
// a piece at a time ahead of its first draw.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "../../engine/assets.h"
#include "lru_cache.h"
#include "lz4_block.h"
#include "pack_reader.h"
#include "pixmap.h"

namespace sw {

class FrameCache {
public:
    // `budget` bytes of decoded frames are kept (more when one frame alone is bigger).
    explicit FrameCache(size_t budget = kDecodedBudget) : budget_(budget) {}

    struct SpriteMeta {
        int w = 0, h = 0, origin_x = 0, origin_y = 0;  // the canvas and the point it is drawn about
    };
    static constexpr size_t kDecodedBudget = 12u << 20;

    // The pack's sprites join `assets`; the cache reads their frames from the pack.
    void add_pack(PackContents& pack, Assets& assets);
    // The frames of a pack of the same art at another density: each sprite takes the
    // id of the sprite of its name in `assets`, whose frames it draws. False if the
    // pack does not hold the same sprites and frames.
    bool add_dense_pack(PackContents& pack, const Assets& assets);
    // A sprite made in memory, its frames already cropped.
    void add_owned(SpriteId id, const SpriteMeta& meta, std::vector<std::unique_ptr<OwnedFrame>> frames);

    // Counts frames, so that decoding ahead knows which decoded frames are idle.
    void begin_frame() { ++frame_; }

    bool has(SpriteId s, int frame) const {
        return s >= 0 && size_t(s) < slots_.size() && frame >= 0 && size_t(frame) < slots_[size_t(s)].size();
    }
    // Null for no such sprite.
    const SpriteMeta* sprite(SpriteId s) const {
        return s >= 0 && size_t(s) < meta_.size() ? &meta_[size_t(s)] : nullptr;
    }
    // The frame's crop; its pixels may not be decoded (px null). The frame must exist.
    const FrameView& crop(SpriteId s, int frame) const { return slots_[size_t(s)][size_t(frame)].view; }
    // The frame's pixels, decoded now if need be; null for no such frame or a damaged one.
    const FrameView* view(SpriteId s, int frame);

    // Takes the next step to decoding the frame ahead: about `budget` bytes more
    // of its pixels. Returns the bytes that took, or SIZE_MAX when the decoded frames
    // have no room for it now without dropping one drawn in the last few frames;
    // `done` is false while the frame is still being decoded.
    size_t decode_ahead(SpriteId s, int frame, size_t budget, bool& done);

    size_t decoded_bytes() const { return decoded_.cost(); }
    void drop_decoded() { make_room(budget_); }

    // While the packs' frames have not arrived (the page fetches them after their
    // index), nothing is decoded from them: a frame asked for meanwhile is drawn as
    // missing and decoded once they are in, never taken for a damaged one.
    void hold(bool held) { held_ = held; }
    bool held() const { return held_; }

    // From now on each frame drawn or decoded ahead for the first time is added to
    // `out` (null to stop): the order a player first needs the art in.
    void note_first_uses(std::vector<std::pair<SpriteId, int>>* out) { first_uses_ = out; }

private:
    struct FrameSlot;
    // Memory a frame is decoded into: its pixels, then its spans.
    struct Block {
        std::unique_ptr<std::uint32_t[]> words;
        size_t size = 0;  // in words
    };
    using Decoded = LruCache<FrameSlot*, Block>;
    // A frame as the game knows it: its crop, and where its pixels are. Frames from
    // a pack are decoded into the cache when drawn and may be dropped again.
    struct FrameSlot {
        FrameView view;  // px and spans are null while the frame is not decoded
        const PackFile* pack = nullptr;
        std::uint32_t offset = 0, stored = 0, raw = 0;
        std::unique_ptr<OwnedFrame> owned;  // a frame made in memory
        Decoded::Handle decoded;  // while the pixels are decoded
        bool broken = false;
        bool used = false;  // drawn or decoded ahead, while first uses are noted
        std::uint64_t drawn_in = 0;  // the last frame that drew it
    };
    void used(SpriteId s, int frame, FrameSlot& slot) {
        if (first_uses_ && !slot.used) slot.used = true, first_uses_->emplace_back(s, frame);
    }
    // A frame being decoded: all at once when it is drawn, or a piece on each frame
    // that has time for it when it is decoded ahead.
    struct Decoding {
        FrameSlot* slot = nullptr;
        Block data;
        std::vector<std::uint8_t> compressed;
        std::optional<Lz4Block> block;
    };

    void remember(SpriteId id, const SpriteMeta& meta, std::vector<FrameSlot> slots);
    std::vector<FrameSlot> slots_of(const PackSprite& sprite, const PackFile* file) const;
    bool decode(FrameSlot& slot);
    bool start_decoding(FrameSlot& slot, Decoding& d);  // false if the pack cannot be read
    // Puts a decoded frame in the cache once its spans are checked; a damaged frame
    // is left out for good.
    bool finish_decoding(Decoding& d, bool good);
    // Drops decoded frames, those drawn longest ago first, until `bytes` more fit the
    // budget; only frames no frame has drawn for `idle_frames` when that is not 0.
    // False if they still do not fit.
    bool make_room(size_t bytes, std::uint64_t idle_frames = 0);
    // A block of at least `words`, from those of dropped frames when one fits; large
    // blocks come from the system's fresh pages otherwise, each page costing a fault
    // on the frame that first writes it, so the big ones are kept to be used again.
    Block block(size_t words);
    void recycle(Block b);
    std::vector<Block> spare_;
    size_t spare_words_ = 0;

    std::vector<std::vector<FrameSlot>> slots_;  // by sprite id
    std::vector<SpriteMeta> meta_;               // by sprite id
    std::vector<std::unique_ptr<PackFile>> packs_;  // open pack files the slots read from
    Decoded decoded_;
    std::unique_ptr<Decoding> ahead_;       // the frame being decoded ahead, if any
    std::vector<std::uint8_t> compressed_;  // the frame being decoded, as read from the pack
    std::uint64_t frame_ = 0;
    size_t budget_;
    bool held_ = false;
    std::vector<std::pair<SpriteId, int>>* first_uses_ = nullptr;
};

}  // namespace sw
