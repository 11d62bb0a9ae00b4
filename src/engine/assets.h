// What the engine knows of images: names, canvas sizes, origins, frame counts and
// boxes. The pixels themselves belong to the render backend.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

using SpriteId = int;
constexpr SpriteId kNoSprite = -1;

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};

struct SpriteInfo {
    std::string name;
    int width = 0, height = 0;        // the shared canvas of its frames
    int origin_x = 0, origin_y = 0;   // drawn and scaled about this canvas point
    Box bbox;                          // taps and collisions, in canvas pixels
    std::vector<Box> frames;           // each frame's opaque crop on the canvas
    int frame_count() const { return int(frames.size()); }
};

class Assets {
public:
    SpriteId add(SpriteInfo info);
    SpriteId find(std::string_view name) const;
    const SpriteInfo* get(SpriteId id) const {
        return id >= 0 && id < int(sprites_.size()) ? &sprites_[size_t(id)] : nullptr;
    }
    int count() const { return int(sprites_.size()); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<SpriteInfo> sprites_;
    std::unordered_map<std::string, SpriteId, Hash, std::equal_to<>> by_name_;
};

}  // namespace sw
