/*
 * Gives sprites dense ids that index a vector, with a name map beside it for lookup; nothing is
 * removed, so an id stays valid.
 */
#include "assets.h"

namespace sw {

SpriteId Assets::add(SpriteInfo info) {
    auto it = by_name_.find(info.name);
    if (it != by_name_.end()) {
        // A repeated name replaces the data in place, so ids already handed out show the new art.
        sprites_[size_t(it->second)] = std::move(info);
        return it->second;
    }
    const SpriteId id = SpriteId(sprites_.size());
    by_name_.emplace(info.name, id);
    sprites_.push_back(std::move(info));
    return id;
}

SpriteId Assets::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? kNoSprite : it->second;
}

}  // namespace sw
