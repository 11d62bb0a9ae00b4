/*
 * Hands out sprite frames as pixel views, decompressing a pack's frame when view first needs it or
 * piece by piece beforehand through decode_ahead. The add methods fill slots_ and meta_, both
 * indexed by sprite id. Decoded blocks sit in decoded_, oldest use first, and count against
 * budget_; make_room evicts from it and clears the evicted frame's view. Both ways of decoding
 * share start_decoding and finish_decoding, and big freed blocks wait in spare_ for reuse.
 */
#include "frame_cache.h"

#include <cstdio>

namespace sw {

std::vector<FrameCache::FrameSlot> FrameCache::slots_of(const PackSprite& sprite, const PackFile* file) const {
    std::vector<FrameSlot> slots(sprite.frames.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        const PackFrame& f = sprite.frames[i];
        FrameSlot& slot = slots[i];
        slot.view.ox = f.ox; slot.view.oy = f.oy; slot.view.w = f.w; slot.view.h = f.h;
        slot.view.opaque = f.opaque;
        slot.offset = f.offset; slot.stored = f.stored; slot.raw = f.raw;
        slot.pack = file;
    }
    return slots;
}

void FrameCache::add_pack(PackContents& pack, Assets& assets) {
    // The slots keep this raw pointer to read from later, so the file must stay in packs_ as long
    // as they do.
    const PackFile* file = pack.file.get();
    packs_.push_back(std::move(pack.file));
    for (PackSprite& sprite : pack.sprites) {
        const SpriteInfo& i = sprite.info;
        const SpriteMeta meta{i.width, i.height, i.origin_x, i.origin_y};
        std::vector<FrameSlot> slots = slots_of(sprite, file);
        remember(assets.add(std::move(sprite.info)), meta, std::move(slots));
    }
}

bool FrameCache::add_dense_pack(PackContents& pack, const Assets& assets) {
    // Every check comes before anything is stored, so a refused pack leaves the cache and the pack
    // as they were.
    if (int(pack.sprites.size()) != assets.count()) return false;
    for (const PackSprite& sprite : pack.sprites) {
        const SpriteId id = assets.find(sprite.info.name);
        if (id == kNoSprite || assets.get(id)->frame_count() != int(sprite.frames.size())) return false;
    }
    const PackFile* file = pack.file.get();
    packs_.push_back(std::move(pack.file));
    for (const PackSprite& sprite : pack.sprites) {
        const SpriteInfo& i = sprite.info;
        remember(assets.find(i.name), SpriteMeta{i.width, i.height, i.origin_x, i.origin_y}, slots_of(sprite, file));
    }
    return true;
}

void FrameCache::add_owned(SpriteId id, const SpriteMeta& meta, std::vector<std::unique_ptr<OwnedFrame>> frames) {
    std::vector<FrameSlot> slots(frames.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].view = frames[i]->view;
        slots[i].owned = std::move(frames[i]);
    }
    remember(id, meta, std::move(slots));
}

void FrameCache::remember(SpriteId id, const SpriteMeta& meta, std::vector<FrameSlot> slots) {
    // Ids may leave gaps: with 3 entries, id 7 grows both lists to 8 and leaves 3 to 6 without
    // frames.
    if (slots_.size() <= size_t(id)) {
        slots_.resize(size_t(id) + 1);
        meta_.resize(size_t(id) + 1);
    }
    slots_[size_t(id)] = std::move(slots);
    meta_[size_t(id)] = meta;
}

// Null for a frame that does not exist, is damaged, or would need decoding while held_ is set. An
// empty frame gives a view without pixels. A later decode may evict the pixels, so the view should
// not be kept.
const FrameView* FrameCache::view(SpriteId s, int frame) {
    if (!has(s, frame)) return nullptr;
    FrameSlot& slot = slots_[size_t(s)][size_t(frame)];
    slot.drawn_in = frame_;
    used(s, frame, slot);
    if (slot.view.px || slot.view.w == 0 || slot.view.h == 0) {
        if (slot.pack && slot.view.px) decoded_.touch(slot.decoded);
        return &slot.view;
    }
    if (held_ && slot.pack) return nullptr;
    return decode(slot) ? &slot.view : nullptr;
}

bool FrameCache::make_room(size_t bytes, std::uint64_t idle_frames) {
    // With idle_frames at 0, the oldest go until the block fits. Otherwise it stops at the first
    // one drawn too recently: with 8, a frame drawn in 90 may go from frame 99 on. The result is
    // false if there is still no room, as for a block larger than the whole budget.
    while (decoded_.cost() + bytes > budget_ && !decoded_.empty() &&
           (idle_frames == 0 || decoded_.oldest().key->drawn_in + idle_frames < frame_)) {
        Decoded::Entry old = decoded_.take_oldest();
        old.key->view.px = nullptr;
        old.key->view.spans = nullptr;
        recycle(std::move(old.value));
    }
    return decoded_.cost() + bytes <= budget_;
}

bool FrameCache::start_decoding(FrameSlot& slot, Decoding& d) {
    // Pixels and spans decode straight into one block; the spans start on a
    // 4-byte boundary right after the pixels.
    d.slot = &slot;
    // Rounded up to whole words. A 3 by 2 frame has 24 bytes of pixels and 8 of spans: 32 bytes,
    // or 8 words, with the spans starting at word 6.
    d.data = block((slot.raw + 3) / 4);
    d.compressed.resize(slot.stored);
    if (!slot.pack->read(slot.offset, slot.stored, d.compressed.data())) return false;
    d.block.emplace(d.compressed.data(), slot.stored, reinterpret_cast<std::uint8_t*>(d.data.words.get()), slot.raw);
    return true;
}

bool FrameCache::finish_decoding(Decoding& d, bool good) {
    FrameSlot& slot = *d.slot;
    const size_t pixels = size_t(slot.view.w) * size_t(slot.view.h);
    const auto* spans = reinterpret_cast<const std::uint16_t*>(d.data.words.get() + pixels);
    if (!good || !spans_fit(spans, slot.view.w, slot.view.h)) {
        std::fprintf(stderr, "art: a frame of the pack is damaged; it is left out\n");
        // The mark keeps a damaged frame from being read and reported again at every draw.
        slot.broken = true;
        recycle(std::move(d.data));
        return false;
    }
    // Room is made before the insert, so the new frame cannot evict itself. The result is ignored:
    // a frame that is wanted is kept even over the budget.
    make_room(slot.raw);
    slot.view.px = d.data.words.get();
    slot.view.spans = spans;
    slot.decoded = decoded_.insert(&slot, std::move(d.data), slot.raw);
    return true;
}

bool FrameCache::decode(FrameSlot& slot) {
    if (slot.broken || !slot.pack) return false;
    if (ahead_ && ahead_->slot == &slot) {
        // Being decoded ahead, and wanted now: the rest of it at once.
        const std::unique_ptr<Decoding> d = std::move(ahead_);
        return finish_decoding(*d, d->block->step(SIZE_MAX) == Lz4Block::State::Done);
    }
    Decoding d;
    std::swap(d.compressed, compressed_);  // the read buffer is kept from frame to frame
    const bool read = start_decoding(slot, d);
    // The block exists only after a good read, so `read` must be tested first.
    const bool ok = finish_decoding(d, read && d.block->step(SIZE_MAX) == Lz4Block::State::Done);
    std::swap(d.compressed, compressed_);
    return ok;
}

// The frame must exist, as it is not checked here. Returns the bytes written by this call, 0 if
// there was nothing to do, or SIZE_MAX if only recently drawn frames could make room. `done` is
// false only while more steps are needed.
size_t FrameCache::decode_ahead(SpriteId s, int frame, size_t budget, bool& done) {
    constexpr std::uint64_t kIdleFrames = 8;  // frames not drawn for this long may go
    FrameSlot& slot = slots_[size_t(s)][size_t(frame)];
    used(s, frame, slot);
    done = true;
    if (slot.view.px || slot.view.w == 0 || slot.view.h == 0 || !slot.pack || slot.broken || held_) return 0;
    // One frame is decoded ahead at a time; starting another throws away the unfinished one's
    // work.
    if (!ahead_ || ahead_->slot != &slot) {
        if (!make_room(slot.raw, kIdleFrames)) return SIZE_MAX;
        ahead_ = std::make_unique<Decoding>();
        if (!start_decoding(slot, *ahead_)) {
            finish_decoding(*ahead_, false);
            ahead_.reset();
            return 0;
        }
    }
    const size_t before = ahead_->block->written();
    const Lz4Block::State state = ahead_->block->step(budget);
    const size_t took = ahead_->block->written() - before;
    if (state == Lz4Block::State::More) {
        done = false;
        return took;
    }
    const std::unique_ptr<Decoding> d = std::move(ahead_);
    finish_decoding(*d, state == Lz4Block::State::Done);
    return took;
}

FrameCache::Block FrameCache::block(size_t words) {
    auto best = spare_.end();
    // The smallest spare that fits is taken, at most a quarter too large: a request for 1000 words
    // accepts 1000 to 1250.
    for (auto it = spare_.begin(); it != spare_.end(); ++it)
        if (it->size >= words && it->size <= words + words / 4 && (best == spare_.end() || it->size < best->size))
            best = it;
    if (best != spare_.end()) {
        Block b = std::move(*best);
        spare_.erase(best);
        spare_words_ -= b.size;
        return b;
    }
    return Block{std::unique_ptr<std::uint32_t[]>(new std::uint32_t[words]), words};
}

void FrameCache::recycle(Block b) {
    // Blocks under 256 KB come from the heap's own pages; a few of the big ones, a
    // full-screen backdrop's among them, are worth keeping. They are kept beside the
    // decoded frames' budget, so no more than about a backdrop's worth: more of them
    // saved few faults and took the headless game over its memory goal.
    constexpr size_t kBig = (256u << 10) / 4, kKept = (2u << 20) / 4;
    // Refusing blocks above kKept also lets the loop below end: once spare_ is empty, the block is
    // sure to fit.
    if (b.size < kBig || b.size > kKept) return;
    while (spare_words_ + b.size > kKept) {
        spare_words_ -= spare_.front().size;
        spare_.erase(spare_.begin());
    }
    spare_words_ += b.size;
    spare_.push_back(std::move(b));
}

}  // namespace sw
