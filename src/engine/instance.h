// Object types and instances.
//
// An object type is a C++ class deriving from Instance (directly or through a
// parent type), declared with SW_OBJECT(name, parent). A parent type (par_...) is
// simply a base class; queries by a parent type reach every descendant. Families
// of types that differ only in values (item buttons, cards, tiles) share one class
// and register one ObjectType per row of their table, each with its own name.
//
// Every handler defaults to doing nothing; override only what you need. A child
// may call its parent's handler explicitly (Parent::on_step()).
#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "assets.h"
#include "path.h"
#include "types.h"

namespace sw {

class Engine;
class Instance;
class Draw;

struct ObjectType {
    std::string name;
    const ObjectType* parent = nullptr;
    std::function<std::unique_ptr<Instance>()> make;  // empty for parent types that are never placed
    const void* row = nullptr;                        // the table row of a data-driven family, if any

    bool is_a(const ObjectType& t) const {
        for (const ObjectType* p = this; p; p = p->parent)
            if (p == &t) return true;
        return false;
    }
};

// The types every instance of the game derives from.
const ObjectType& root_type();

// Asynchronous answers from the platform: a question's answer, an ad service
// event, a notification. Fields are text, as the services deliver them.
struct AsyncEvent {
    enum class Kind { Question, Ads, Notification } kind = Kind::Question;
    int id = -1;       // questions: the id the question was asked with
    bool yes = false;  // questions: the answer
    std::map<std::string, std::string> fields;

    std::string field(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    }
    bool has(const std::string& key) const { return fields.count(key) != 0; }
};

constexpr int kAlarmCount = 12;

// Everything an instance holds whatever its type: place, motion, image, timers,
// path, and which engine and id it has. Changing an instance's type in place carries
// all of it over to the new type whole.
class InstanceState {
public:
    double x = 0, y = 0, xstart = 0, ystart = 0, xprevious = 0, yprevious = 0;
    double hspeed = 0, vspeed = 0, friction = 0;
    double depth = 0;
    bool visible = true;
    bool persistent = false;
    SpriteId sprite_index = kNoSprite;
    SpriteId mask_index = kNoSprite;  // the box for taps and collisions; the sprite's own when none
    double image_index = 0, image_speed = 0;
    double image_xscale = 1, image_yscale = 1, image_angle = 0, image_alpha = 1;
    Colour image_blend = kWhite;
    std::array<int, kAlarmCount> alarm{};  // frames left; 0 or less is idle

    double path_position = 0, path_speed = 0;

protected:
    friend class Engine;
    Engine* engine_ = nullptr;
    int id_ = 0;
    bool active_ = true;
    const Path* path_ = nullptr;
    PathEnd path_end_action_ = PathEnd::Stop;
    double path_xoff_ = 0, path_yoff_ = 0;  // where the path's own coordinates are placed
};

class Instance : public InstanceState {
public:
    virtual ~Instance() = default;
    static const ObjectType& static_type() { return root_type(); }

    // What the engine calls; each defaults to doing nothing.
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void on_room_start() {}
    virtual void on_room_end() {}
    virtual void on_game_start() {}
    virtual void on_step() {}
    virtual void on_draw();  // default: draws its own image
    virtual void on_alarm(int /*index*/) {}
    virtual void on_pressed() {}          // pointer pressed on the instance
    virtual void on_released() {}         // pointer released on the instance
    virtual void on_held() {}             // pointer held over the instance, every frame
    virtual void on_global_pressed() {}   // pointer pressed anywhere
    virtual void on_global_released() {}  // pointer released anywhere
    virtual void on_back() {}             // the phone's back key
    virtual void on_wheel(double /*dx*/, double /*dy*/) {}  // the mouse wheel turned (notches), anywhere
    virtual void on_path_end() {}
    virtual void on_collision(Instance& /*other*/) {}
    virtual void on_async(const AsyncEvent& /*e*/) {}

    // Called when this instance replaces `from` in place (change_type): copy the
    // fields of a shared family base. The engine has already copied the common state.
    virtual void adopt(const Instance& /*from*/) {}

    const ObjectType& type() const { return *type_; }
    bool is(const ObjectType& t) const { return type_->is_a(t); }
    template <class T> bool is() const { return type_->is_a(T::static_type()); }
    const std::string& name() const { return type_->name; }
    int id() const { return id_; }
    bool active() const { return active_; }
    bool alive() const { return alive_; }
    Engine& engine() const { return *engine_; }
    Draw& draw() const;

    // Types this instance has a collision handler for.
    std::vector<const ObjectType*> collides_with;

    // Starts along a path. `relative` places the path so that it begins at the
    // instance's position; otherwise it runs in the path's own room coordinates.
    void path_start(const Path& path, double speed, PathEnd end, bool relative);
    void path_end();
    bool on_path() const { return path_ != nullptr; }
    // Moves to a fraction along the current path at once.
    void set_path_position(double position);

    void destroy();
    void set_sprite(std::string_view name);
    // The instance's box in room coordinates (empty without a sprite or mask).
    Box bbox() const { return bbox_at(x, y); }
    Box bbox_at(double px, double py) const;
    bool contains(double px, double py) const;

private:
    friend class Engine;
    void place_on_path();

    const ObjectType* type_ = nullptr;
    bool alive_ = true;
};

template <class T> std::function<std::unique_ptr<Instance>()> maker() {
    return [] { return std::unique_ptr<Instance>(new T()); };
}

// The object types of a data-driven family, one a table row: each is named by
// `name_of(row)`, carries its row and makes a `Leaf`, a child of `Parent`. A row
// may be given by pointer. Rooms and instances point at these types, so they
// stand in a deque, which never moves what it holds.
template <class Leaf, class Parent, class Rows, class NameOf>
std::deque<ObjectType> row_types(const Rows& rows, NameOf name_of) {
    std::deque<ObjectType> types;
    for (const auto& r : rows) {
        const void* row;
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(r)>>) row = r;
        else row = &r;
        types.push_back(ObjectType{std::string(name_of(r)), &Parent::static_type(), maker<Leaf>(), row});
    }
    return types;
}

template <class Leaf, class Parent, class Rows> std::deque<ObjectType> row_types(const Rows& rows) {
    return row_types<Leaf, Parent>(rows, [](const auto& r) { return r.name; });
}

// The type of a family that carries `row`, or the family's first when none does.
inline const ObjectType& type_of_row(const std::deque<ObjectType>& types, const void* row) {
    for (const ObjectType& t : types)
        if (t.row == row) return t;
    return types.front();
}

}  // namespace sw

// Declares an object type: its name, its parent type and a static accessor.
// Use SW_PARENT for parent types that are never placed by themselves.
#define SW_OBJECT(Name, Parent)                                                          \
public:                                                                                  \
    static const ::sw::ObjectType& static_type() {                                       \
        static const ::sw::ObjectType t{#Name, &Parent::static_type(), ::sw::maker<Name>()}; \
        return t;                                                                        \
    }

#define SW_PARENT(Name, Parent)                                                 \
public:                                                                         \
    static const ::sw::ObjectType& static_type() {                              \
        static const ::sw::ObjectType t{#Name, &Parent::static_type(), nullptr}; \
        return t;                                                               \
    }
