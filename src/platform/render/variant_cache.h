// Frames with a tint multiplied in, and frames at half size, kept for the frames that
// follow: the character's garments are drawn with the same tints frame after frame,
// and the main menu's preview draws the whole figure at half size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "../../engine/assets.h"
#include "../../engine/types.h"
#include "lru_cache.h"
#include "pixmap.h"

namespace sw {

class VariantCache {
public:
    // A few MB: the figure in its current tints, whole and halved, with room to spare;
    // a drag through the colour square makes a new tint every frame and must not pile up.
    static constexpr size_t kBudget = 4u << 20;
    explicit VariantCache(size_t budget = kBudget) : budget_(budget) {}

    // The variant if it is made, now the latest used.
    const FrameView* find(SpriteId s, int frame, Colour tint, bool half);
    // Frame `frame` of sprite `s` (whose pixels are `f`) with the tint multiplied in.
    const FrameView& tinted(SpriteId s, int frame, const FrameView& f, Colour tint);
    // The same at half size, averaged over 2 x 2 blocks of the sprite's canvas.
    const FrameView& halved(SpriteId s, int frame, const FrameView& f, Colour tint);
    size_t bytes() const { return cache_.cost(); }
    void clear() { cache_ = {}; }

private:
    struct Key {
        SpriteId sprite;
        int frame;
        Colour tint;
        bool half;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            const std::uint64_t v = (std::uint64_t(std::uint32_t(k.sprite)) << 40) ^
                                    (std::uint64_t(std::uint32_t(k.frame)) << 25) ^ (std::uint64_t(k.tint) << 1) ^
                                    std::uint64_t(k.half);
            return std::hash<std::uint64_t>{}(v);
        }
    };
    const FrameView& remember(const Key& key, std::unique_ptr<OwnedFrame> of);
    LruCache<Key, std::unique_ptr<OwnedFrame>, KeyHash> cache_;
    size_t budget_;
};

}  // namespace sw
