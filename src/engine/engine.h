// The runtime: rooms, instances and the frame loop.
//
// One frame runs these phases, in this order:
//   1. timers:     every instance's alarms count down by one; an alarm reaching 0
//                  fires its handler (so an alarm set to 1 fires on the next frame);
//   2. input:      the back key, pointer presses, held pointers and releases (on an
//                  instance and anywhere), the mouse wheel's turn (a desktop's), then
//                  asynchronous answers from the platform;
//   3. update:     every instance's per-frame handler;
//   4. motion:     instances on a path move along it; the others move by their
//                  horizontal and vertical speed, and friction then takes its amount
//                  off the speed (towards zero, never past it);
//   5. collisions: each instance's collision handler, once per other instance of a
//                  listed type whose box overlaps its own at that moment;
//   6. draw:       the room's background colour and image, then every visible
//                  instance from the greatest depth to the smallest, instances of
//                  equal depth in creation order.
// Within a phase, instances run in the order in which they were created.
//
// Changes made by handlers:
//   - An instance created during a phase runs its creation handler at once and
//     joins the phases that follow; it does not run in the rest of the current one.
//   - A destroyed instance runs its destruction handler at once, takes no further
//     part in anything, and is removed from the lists when the phase ends.
//   - A room change (or restart, or the end of the game) asked for in any handler
//     takes effect once the current frame has been drawn: the room-end handlers of
//     the active instances run, every non-persistent instance is removed (without
//     its destruction handler), the new room's instances are created in their
//     listed order, then, in the first room only, every instance's game-start
//     handler runs, then every instance's room-start handler.
//   - A deactivated instance is frozen whole: no timers, input, update, motion,
//     collisions, drawing or room end, and queries do not find it, until it is
//     reactivated, when it resumes with every field as it was.
//   - change_type turns an instance into another type in place: it keeps its slot
//     in the creation order, its position, speeds, image fields, timers and path,
//     and the family fields its new class adopts; neither destruction nor creation runs.
//
// The pointer: at most one press or one release is taken per frame, so a press and
// a release that arrive together are seen on two successive frames.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets.h"
#include "audio.h"
#include "draw.h"
#include "instance.h"
#include "random.h"

namespace sw {

struct Placement {
    const ObjectType* type;
    double x = 0, y = 0;
    std::optional<double> depth;
};

struct RoomDef {
    std::string name;
    std::string background;  // sprite name of the room's background image, stretched to the room
    Colour colour = kBlack;
    std::vector<Placement> instances;
};

using RoomId = int;
constexpr RoomId kNoRoom = -1;

// For Wheel, x and y are how far the mouse wheel turned, in notches (y > 0 away
// from the player, x > 0 to the right); the pointer stays where it is.
struct InputEvent {
    enum class Kind { Press, Release, Move, Back, Wheel } kind;
    double x = 0, y = 0;
};

struct Pointer {
    double x = 0, y = 0;
    bool down = false;
    bool pressed = false;   // this frame
    bool released = false;  // this frame
};

class Engine {
public:
    Engine(Assets& assets, RenderBackend& backend, AudioDevice& audio_device);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    RoomId add_room(RoomDef room);
    RoomId find_room(std::string_view name) const;
    const RoomDef* room_def(RoomId id) const;
    // Enters the first room; its game-start handlers run.
    void start(RoomId first);

    void frame();
    long frame_count() const { return frame_; }
    bool ended() const { return ended_; }
    // Logic without pictures (benchmarks, fast replays): the draw phase is skipped.
    void set_drawing(bool on) { drawing_ = on; }
    void push_input(const InputEvent& e) { input_queue_.push_back(e); }
    void post_async(AsyncEvent e) { async_queue_.push_back(std::move(e)); }

    void goto_room(RoomId room);
    void goto_room(std::string_view name);
    void room_restart();
    void game_end();
    RoomId room() const { return room_; }
    const std::string& room_name() const;
    void set_background(std::string_view sprite_name);
    SpriteId background() const { return background_; }

    Instance* create(const ObjectType& type, double x, double y, std::optional<double> depth = std::nullopt);
    template <class T> T* create(double x, double y, std::optional<double> depth = std::nullopt) {
        return static_cast<T*>(create(T::static_type(), x, y, depth));
    }
    void destroy(Instance* inst);
    Instance* change_type(Instance* inst, const ObjectType& type);

    void deactivate(Instance* inst) { set_active(inst, false); }
    void deactivate(const ObjectType& type) { set_active(type, false); }
    void deactivate_all() { set_all_active(false); }
    void activate(Instance* inst) { set_active(inst, true); }
    void activate(const ObjectType& type) { set_active(type, true); }
    void activate_all() { set_all_active(true); }

    // Live, active instances of a type (descendants included), in creation order.
    template <class T> void each(const std::function<void(T&)>& fn) {
        each(T::static_type(), [&](Instance& i) { fn(static_cast<T&>(i)); });
    }
    void each(const ObjectType& type, const std::function<void(Instance&)>& fn);
    int count(const ObjectType& type) const;
    template <class T> int count() const { return count(T::static_type()); }
    Instance* first(const ObjectType& type) const;
    template <class T> T* first() const { return static_cast<T*>(first(T::static_type())); }
    bool exists(const ObjectType& type) const { return first(type) != nullptr; }
    // Every instance, active or not, in creation order (dumps and tests).
    std::vector<Instance*> all_instances() const;

    // Collision tests: whether any active instance of `type` other than `self`
    // overlaps `self`'s box placed at (px, py).
    Instance* place_meeting(const Instance& self, double px, double py, const ObjectType& type) const;
    // Any other active instance with a box at all.
    Instance* place_meeting_any(const Instance& self, double px, double py) const;
    // Moves `self` up to `max_steps` one-pixel steps along (dx, dy), stopping before
    // the first step at which it would overlap an instance of `type`.
    void move_contact(Instance& self, double dx, double dy, int max_steps, const ObjectType* type);

    const Pointer& pointer() const { return pointer_; }
    Assets& assets() { return assets_; }
    Draw& draw() { return draw_; }
    RenderBackend& renderer() { return backend_; }
    Audio& audio() { return audio_; }
    Random& random() { return random_; }
    SpriteId sprite(std::string_view name) const { return assets_.find(name); }
    // Asks the renderer to get a frame ready before it is first drawn, as it will be
    // drawn: at this scale (of its canvas) and with this tint.
    void prefetch(SpriteId sprite, int frame = 0, double scale = 1, Colour tint = kWhite) {
        backend_.prefetch(sprite, frame, scale, tint);
    }

    // Called after each frame has been drawn (the window presents, tests watch).
    std::function<void()> on_frame_drawn;
    // The game that runs on this engine; its handlers reach their globals through it.
    void* user = nullptr;

private:
    void set_active(Instance* inst, bool active);
    void set_active(const ObjectType& type, bool active);
    void set_all_active(bool active);
    void run_phase(const std::function<void(Instance&)>& fn);
    void sweep();
    void enter_room(RoomId room, bool first);
    // Asks ahead for the art of the room's instances that start hidden.
    void prefetch_hidden();
    void change_room_now();
    void take_input();
    void dispatch_input();
    void motion(Instance& i);
    void collisions();
    void render();

    Assets& assets_;
    RenderBackend& backend_;
    Draw draw_;
    Audio audio_;
    Random random_;

    std::vector<RoomDef> rooms_;
    std::vector<std::unique_ptr<Instance>> instances_;
    std::vector<std::unique_ptr<Instance>> graveyard_;  // replaced by change_type, freed after the phase
    int next_id_ = 100000;
    bool dirty_ = false;

    RoomId room_ = kNoRoom;
    RoomId pending_room_ = kNoRoom;
    bool restart_pending_ = false;
    bool end_pending_ = false;
    bool ended_ = false;
    SpriteId background_ = kNoSprite;
    long frame_ = 0;
    bool drawing_ = true;

    Pointer pointer_;
    std::vector<InputEvent> input_queue_;
    bool back_this_frame_ = false;
    double wheel_x_ = 0, wheel_y_ = 0;  // the wheel's turn this frame
    std::vector<AsyncEvent> async_queue_;
};

}  // namespace sw
