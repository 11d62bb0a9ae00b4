/*
 * Makes tinted and half-size copies of sprite frames on first request and returns the stored copy
 * afterwards. Both makers look in the cache first and store through one function, which evicts by
 * bytes.
 */
#include "variant_cache.h"

#include "raster.h"

namespace sw {

const FrameView* VariantCache::find(SpriteId s, int frame, Colour tint, bool half) {
    auto* hit = cache_.find(Key{s, frame, tint, half});
    return hit ? &(*hit)->view : nullptr;
}

// Evicts before inserting, so the newest entry may take the total over budget until the next call.
const FrameView& VariantCache::remember(const Key& key, std::unique_ptr<OwnedFrame> of) {
    while (cache_.cost() > budget_ && !cache_.empty()) cache_.take_oldest();
    const size_t bytes = of->pixels.px.size() * 4;
    return cache_.insert(key, std::move(of), bytes)->value->view;
}

const FrameView& VariantCache::tinted(SpriteId s, int frame, const FrameView& f, Colour tint) {
    if (const FrameView* hit = find(s, frame, tint, false)) return *hit;
    return remember(Key{s, frame, tint, false}, tint_frame(f, tint));
}

const FrameView& VariantCache::halved(SpriteId s, int frame, const FrameView& full, Colour tint) {
    if (const FrameView* hit = find(s, frame, tint, true)) return *hit;
    // A tinted half is made from the tinted full frame, which is cached too.
    const FrameView& f = (tint & 0xFFFFFF) == kWhite ? full : tinted(s, frame, full, tint);
    return remember(Key{s, frame, tint, true}, halve_frame(f));
}

}  // namespace sw
