/*
 * Works out an instance's box and its place on a path, and hands drawing, destruction and sprite
 * lookup to the engine. The box is computed afresh from sprite, scale and position at each call,
 * while path offsets are fixed when a path starts and reused by later placements.
 */
#include "instance.h"

#include <algorithm>

#include "draw.h"
#include "engine.h"

namespace sw {

const ObjectType& root_type() {
    static const ObjectType t{"instance", nullptr, nullptr};
    return t;
}

Draw& Instance::draw() const { return engine_->draw(); }

void Instance::on_draw() { draw().self(*this); }

void Instance::destroy() { engine_->destroy(this); }

void Instance::set_sprite(std::string_view name) { sprite_index = engine_->sprite(name); }

Box Instance::bbox_at(double px, double py) const {
    const SpriteId m = mask_index != kNoSprite ? mask_index : sprite_index;
    const SpriteInfo* info = engine_ ? engine_->assets().get(m) : nullptr;
    if (!info || info->bbox.empty()) return {};
    double l = px + (info->bbox.left - info->origin_x) * image_xscale;
    double r = px + (info->bbox.right - info->origin_x) * image_xscale;
    double t = py + (info->bbox.top - info->origin_y) * image_yscale;
    double b = py + (info->bbox.bottom - info->origin_y) * image_yscale;
    // A negative scale mirrors the box: edges 2 and 10 with origin 4 at scale -1 give px + 2 and
    // px - 6, so they swap.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return {l, t, r, b};
}

bool Instance::contains(double px, double py) const {
    const Box b = bbox();
    return !b.empty() && px >= b.left && px < b.right && py >= b.top && py < b.bottom;
}

void Instance::path_start(const Path& path, double speed, PathEnd end, bool relative) {
    // Only the address is kept, so the path must outlive its use here.
    path_ = &path;
    path_speed = speed;
    path_end_action_ = end;
    path_position = 0;
    const Point s = path.start();
    // With x at 50 and a path starting at 20, the offset is 30, so path point 20 lands on 50.
    path_xoff_ = relative ? x - s.x : 0;
    path_yoff_ = relative ? y - s.y : 0;
    place_on_path();
}

void Instance::path_end() { path_ = nullptr; }

void Instance::set_path_position(double position) {
    path_position = position;
    if (path_) place_on_path();
}

void Instance::place_on_path() {
    const Point p = path_->at(path_position);
    x = path_xoff_ + p.x;
    y = path_yoff_ + p.y;
}

}  // namespace sw
