/*
 * Runs the game in fixed frames: alarms, input, steps, motion, collisions, drawing, and last a
 * requested end or room change. Handlers run in phases over one list of instances and may create,
 * destroy or change instances as they go. Destroyed and replaced objects therefore stay in memory
 * until the sweep that closes the phase. Room changes are only noted when asked for and carried
 * out at the end of the frame, so a frame plays out in a single room.
 */
#include "engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sw {

namespace {
// Edges are exclusive: a box ending at x = 10 does not meet one starting at 10. An empty box meets
// nothing.
bool overlap(const Box& a, const Box& b) {
    return !a.empty() && !b.empty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

Engine::Engine(Assets& assets, RenderBackend& backend, AudioDevice& audio_device)
    : assets_(assets), backend_(backend), draw_(backend, assets), audio_(audio_device) {}

Engine::~Engine() = default;

RoomId Engine::add_room(RoomDef room) {
    rooms_.push_back(std::move(room));
    return RoomId(rooms_.size() - 1);
}

RoomId Engine::find_room(std::string_view name) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].name == name) return RoomId(i);
    return kNoRoom;
}

const RoomDef* Engine::room_def(RoomId id) const {
    return id >= 0 && id < RoomId(rooms_.size()) ? &rooms_[size_t(id)] : nullptr;
}

const std::string& Engine::room_name() const {
    // Gives the returned reference something lasting to point at when there is no current room.
    static const std::string none;
    const RoomDef* r = room_def(room_);
    return r ? r->name : none;
}

// The id must be valid: enter_room indexes the room list without a check.
void Engine::start(RoomId first) {
    enter_room(first, true);
    // The first frame draws the whole backdrop, a player's first look at the game.
    if (background_ != kNoSprite) prefetch(background_);
}

Instance* Engine::create(const ObjectType& type, double x, double y, std::optional<double> depth) {
    if (!type.make) {
        std::fprintf(stderr, "cannot create %s: it is a parent type\n", type.name.c_str());
        return nullptr;
    }
    std::unique_ptr<Instance> made = type.make();
    Instance* inst = made.get();
    inst->type_ = &type;
    inst->engine_ = this;
    inst->id_ = next_id_++;
    inst->x = inst->xstart = inst->xprevious = x;
    inst->y = inst->ystart = inst->yprevious = y;
    if (depth) inst->depth = *depth;
    // The instance joins the list before on_create runs, so that handler can already find it and
    // use its engine, id and position. A phase in progress does not reach it, since phases fix
    // their count at the start. Depth is set first too, so on_create may still change it.
    instances_.push_back(std::move(made));
    inst->on_create();
    return inst;
}

// Only marks the instance and runs on_destroy at once; the memory is released by a later sweep, so
// a handler may destroy its own instance and still return. Clearing alive_ first makes a second
// call, even from on_destroy, do nothing.
void Engine::destroy(Instance* inst) {
    if (!inst || !inst->alive_) return;
    inst->alive_ = false;
    dirty_ = true;
    inst->on_destroy();
}

// Swaps in an object of another type at the same place in the list, carrying the state over,
// without calling on_create or on_destroy. Callers must go on with the returned pointer. If the
// change cannot be made, the old instance comes back untouched.
Instance* Engine::change_type(Instance* inst, const ObjectType& type) {
    if (!inst || !inst->alive_ || !type.make) return inst;
    auto slot = std::find_if(instances_.begin(), instances_.end(), [&](auto& p) { return p.get() == inst; });
    if (slot == instances_.end()) return inst;
    std::unique_ptr<Instance> next = type.make();
    Instance& n = *next;
    const Instance& o = *inst;
    static_cast<InstanceState&>(n) = static_cast<const InstanceState&>(o);
    n.type_ = &type;
    n.adopt(o);
    inst->alive_ = false;  // the old object is no longer part of the room
    // The old object may be the one whose handler is running, so it is kept until the next sweep.
    // Its slot gets a live object, so dirty_ need not be set.
    graveyard_.push_back(std::move(*slot));
    *slot = std::move(next);
    return &n;
}

void Engine::set_active(Instance* inst, bool active) {
    if (inst) inst->active_ = active;
}
// Affects only instances that exist now; ones created later are not touched. Phases test the flag
// as they reach an instance, so a change counts at once for those still to come.
void Engine::set_active(const ObjectType& type, bool active) {
    for (auto& p : instances_)
        if (p->alive_ && p->is(type)) p->active_ = active;
}
void Engine::set_all_active(bool active) {
    for (auto& p : instances_) p->active_ = active;
}

void Engine::each(const ObjectType& type, const std::function<void(Instance&)>& fn) {
    // The fixed n leaves out instances that fn creates, and the live size guards against a list
    // that became shorter under fn.
    for (size_t i = 0, n = instances_.size(); i < n && i < instances_.size(); ++i) {
        Instance* inst = instances_[i].get();
        if (inst->alive_ && inst->active_ && inst->is(type)) fn(*inst);
    }
}

int Engine::count(const ObjectType& type) const {
    int n = 0;
    for (auto& p : instances_)
        if (p->alive_ && p->active_ && p->is(type)) ++n;
    return n;
}

Instance* Engine::first(const ObjectType& type) const {
    for (auto& p : instances_)
        if (p->alive_ && p->active_ && p->is(type)) return p.get();
    return nullptr;
}

// Unlike count and first, this includes inactive instances.
std::vector<Instance*> Engine::all_instances() const {
    std::vector<Instance*> out;
    for (auto& p : instances_)
        if (p->alive_) out.push_back(p.get());
    return out;
}

// Tests self's box as if it stood at (px, py), without moving it. With several hits, the earliest
// in the list is returned.
Instance* Engine::place_meeting(const Instance& self, double px, double py, const ObjectType& type) const {
    const Box box = self.bbox_at(px, py);
    for (auto& p : instances_) {
        Instance* o = p.get();
        if (o == &self || !o->alive_ || !o->active_ || !o->is(type)) continue;
        if (overlap(box, o->bbox())) return o;
    }
    return nullptr;
}

Instance* Engine::place_meeting_any(const Instance& self, double px, double py) const {
    return place_meeting(self, px, py, root_type());
}

// Moves by whole steps of (dx, dy) while the next place is free, so self ends at most one step
// short of the obstacle, or after max_steps. Without a type, any instance blocks it.
void Engine::move_contact(Instance& self, double dx, double dy, int max_steps, const ObjectType* type) {
    const ObjectType& t = type ? *type : root_type();
    for (int i = 0; i < max_steps; ++i) {
        if (place_meeting(self, self.x + dx, self.y + dy, t)) break;
        self.x += dx;
        self.y += dy;
    }
}

void Engine::goto_room(RoomId room) {
    if (!room_def(room)) {
        std::fprintf(stderr, "no such room: %d\n", room);
        return;
    }
    // The latest request wins: a room change cancels a pending restart, and room_restart cancels a
    // pending room change.
    pending_room_ = room;
    restart_pending_ = false;
}

void Engine::goto_room(std::string_view name) {
    const RoomId r = find_room(name);
    if (r == kNoRoom) {
        std::fprintf(stderr, "no such room: %.*s\n", int(name.size()), name.data());
        return;
    }
    goto_room(r);
}

void Engine::room_restart() {
    restart_pending_ = true;
    pending_room_ = kNoRoom;
}

void Engine::game_end() { end_pending_ = true; }

void Engine::set_background(std::string_view sprite_name) { background_ = assets_.find(sprite_name); }

void Engine::enter_room(RoomId room, bool first) {
    room_ = room;
    const RoomDef& def = rooms_[size_t(room)];
    background_ = def.background.empty() ? kNoSprite : assets_.find(def.background);
    // All placements exist before the start handlers run, so those can look up any other instance
    // of the room. Persistent instances carried over get on_room_start as well.
    for (const Placement& p : def.instances) create(*p.type, p.x, p.y, p.depth);
    if (first) run_phase([](Instance& i) { i.on_game_start(); });
    run_phase([](Instance& i) { i.on_room_start(); });
    prefetch_hidden();
}

// Controls that fade in start clear and show some frames after the room; their art
// is made ready meanwhile rather than in the frame they first show. What shows at
// once is drawn in the room's first frame, and what lies off the screen may never be.
void Engine::prefetch_hidden() {
    for (const auto& p : instances_) {
        const Instance& i = *p;
        const SpriteInfo* art = assets_.get(i.sprite_index);
        if (!i.alive_ || !i.active_ || !art || art->frame_count() == 0 || i.image_alpha > 0 || art->bbox.empty())
            continue;
        // The box is placed without scale or rotation, enough to tell whether the control lies in
        // the room's view.
        const double left = i.x + art->bbox.left - art->origin_x, top = i.y + art->bbox.top - art->origin_y;
        const double right = i.x + art->bbox.right - art->origin_x, bottom = i.y + art->bbox.bottom - art->origin_y;
        if (right <= 0 || bottom <= 0 || left >= kRoomWidth || top >= kRoomHeight) continue;
        const int n = art->frame_count();
        // The frame is wrapped as Draw::self does it, so the art made ready is the frame that will
        // be drawn.
        prefetch(i.sprite_index, ((int(std::floor(i.image_index)) % n) + n) % n, 1, i.image_blend);
    }
}

void Engine::change_room_now() {
    // The request is read and cleared before any handler runs. A new one made in on_room_end or
    // while the next room is set up thus survives and is served at the end of the following frame.
    const RoomId next = restart_pending_ ? room_ : pending_room_;
    restart_pending_ = false;
    pending_room_ = kNoRoom;
    run_phase([](Instance& i) { i.on_room_end(); });
    std::vector<std::unique_ptr<Instance>> kept;
    for (auto& p : instances_) {
        // Persistent instances move on to the next room in their old order. The rest are dropped
        // without on_destroy and freed by the first sweep in the new room.
        if (p->alive_ && p->persistent) kept.push_back(std::move(p));
        else graveyard_.push_back(std::move(p));
    }
    instances_ = std::move(kept);
    enter_room(next, false);
}

void Engine::run_phase(const std::function<void(Instance&)>& fn) {
    // The count is fixed at the start, so instances created during a phase wait for the next one.
    // The raw pointer stays good even if the list grows, because the list holds owning pointers
    // and not the objects.
    for (size_t i = 0, n = instances_.size(); i < n; ++i) {
        Instance* inst = instances_[i].get();
        if (inst->alive_ && inst->active_) fn(*inst);
    }
    sweep();
}

// Frees dead and replaced objects, so it must run only when no handler of theirs is still
// executing. For the same reason a handler must not start a phase itself.
void Engine::sweep() {
    if (dirty_) {
        std::erase_if(instances_, [](const std::unique_ptr<Instance>& p) { return !p->alive_; });
        dirty_ = false;
    }
    graveyard_.clear();
}

// Takes at most one press or release and one Back from the queue per frame and leaves the rest for
// later. A quick tap queued as Press, Release is thus seen as pressed in one frame and released in
// the next, instead of being lost. Moves keep only the last position, and wheel turns add up.
void Engine::take_input() {
    pointer_.pressed = pointer_.released = false;
    back_this_frame_ = false;
    wheel_x_ = wheel_y_ = 0;
    size_t used = 0;
    bool transition = false;
    for (; used < input_queue_.size(); ++used) {
        const InputEvent& e = input_queue_[used];
        if (e.kind == InputEvent::Kind::Move) {
            pointer_.x = e.x;
            pointer_.y = e.y;
        } else if (e.kind == InputEvent::Kind::Wheel) {
            wheel_x_ += e.x;
            wheel_y_ += e.y;
        } else if (e.kind == InputEvent::Kind::Back) {
            if (back_this_frame_) break;
            back_this_frame_ = true;
        } else {
            // Stopping before the event is counted as used keeps it at the head of the queue for
            // the next frame.
            if (transition) break;
            const bool press = e.kind == InputEvent::Kind::Press;
            if (press == pointer_.down) continue;  // a second press while down means nothing
            transition = true;
            pointer_.x = e.x;
            pointer_.y = e.y;
            pointer_.down = press;
            (press ? pointer_.pressed : pointer_.released) = true;
        }
    }
    input_queue_.erase(input_queue_.begin(), input_queue_.begin() + long(used));
}

// Back comes first, then the pointer, the wheel and async events. In the frame of a press, down is
// already set, so an instance under the pointer can get on_pressed and on_held together; in the
// frame of a release it gets no on_held.
void Engine::dispatch_input() {
    const double px = pointer_.x, py = pointer_.y;
    if (back_this_frame_) run_phase([](Instance& i) { i.on_back(); });
    if (pointer_.pressed) {
        run_phase([&](Instance& i) { if (i.contains(px, py)) i.on_pressed(); });
        run_phase([](Instance& i) { i.on_global_pressed(); });
    }
    if (pointer_.down) run_phase([&](Instance& i) { if (i.contains(px, py)) i.on_held(); });
    if (pointer_.released) {
        run_phase([&](Instance& i) { if (i.contains(px, py)) i.on_released(); });
        run_phase([](Instance& i) { i.on_global_released(); });
    }
    if (wheel_x_ != 0 || wheel_y_ != 0) run_phase([this](Instance& i) { i.on_wheel(wheel_x_, wheel_y_); });
    std::vector<AsyncEvent> events;
    // Emptying the queue first means events queued by the handlers wait for the next frame.
    events.swap(async_queue_);
    for (const AsyncEvent& e : events) run_phase([&](Instance& i) { i.on_async(e); });
}

void Engine::motion(Instance& i) {
    i.xprevious = i.x;
    i.yprevious = i.y;
    if (i.path_) {
        const Path& path = *i.path_;
        // Speed is in path length per frame and position is a fraction: speed 5 on a path 200 long
        // adds 0.025.
        if (path.length() > 0) i.path_position += i.path_speed / path.length();
        bool ended = false;
        // The tolerance catches sums that rounding leaves just under 1, such as forty steps of
        // 0.025, which would otherwise end a frame late.
        if (i.path_position >= 1 - 1e-9) {
            ended = true;
            switch (i.path_end_action_) {
                case PathEnd::Stop:
                    i.path_position = 1;
                    // Placed here because the shared placement below is skipped once path_ is
                    // null.
                    i.place_on_path();
                    i.path_ = nullptr;
                    break;
                case PathEnd::Restart:
                    // Subtracting 1 instead of setting 0 keeps the overshoot: 1.01 goes on at
                    // 0.01.
                    i.path_position -= 1;
                    break;
                case PathEnd::Continue: {
                    const Point s = path.start(), e = path.end();
                    // Shifts the path by the distance from its start to its end, so the next lap
                    // begins where this one finished.
                    i.path_xoff_ += e.x - s.x;
                    i.path_yoff_ += e.y - s.y;
                    i.path_position -= 1;
                    break;
                }
            }
        }
        if (i.path_) i.place_on_path();
        // Called after placement, so the handler sees the final position and may start another
        // path. While on a path, hspeed, vspeed and friction have no effect.
        if (ended) i.on_path_end();
        return;
    }
    i.x += i.hspeed;
    i.y += i.vspeed;
    if (i.friction != 0) {
        const double speed = std::hypot(i.hspeed, i.vspeed);
        // Stops dead rather than letting friction reverse the motion; it also keeps a speed of 0
        // from being divided by.
        if (speed <= i.friction) {
            i.hspeed = i.vspeed = 0;
        } else {
            // Scaling both parts keeps the direction: (3, 4) has speed 5, and friction 1 gives k =
            // 0.8 and (2.4, 3.2), speed 4.
            const double k = (speed - i.friction) / speed;
            i.hspeed *= k;
            i.vspeed *= k;
        }
    }
}

void Engine::collisions() {
    for (size_t i = 0, n = instances_.size(); i < n; ++i) {
        Instance* self = instances_[i].get();
        if (!self->alive_ || !self->active_ || self->collides_with.empty()) continue;
        // Only types listed by self count, so when two instances list each other, each gets its
        // own call. Boxes are worked out afresh for each pair, so a move made in on_collision
        // affects the tests after it.
        for (const ObjectType* t : self->collides_with) {
            for (size_t j = 0; j < n; ++j) {
                Instance* other = instances_[j].get();
                // A handler may have destroyed, replaced or deactivated self; the object itself
                // lasts until the sweep below.
                if (!self->alive_ || !self->active_) break;
                if (other == self || !other->alive_ || !other->active_ || !other->is(*t)) continue;
                if (overlap(self->bbox(), other->bbox())) self->on_collision(*other);
            }
        }
    }
    sweep();
}

void Engine::render() {
    backend_.set_target(kScreen);
    draw_.reset_state();
    backend_.begin_frame();
    const RoomDef* def = room_def(room_);
    backend_.clear(def ? def->colour : kBlack, 1);
    if (background_ != kNoSprite) draw_.stretched(background_, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
    std::vector<Instance*> order;
    order.reserve(instances_.size());
    for (auto& p : instances_)
        if (p->alive_ && p->active_ && p->visible) order.push_back(p.get());
    // Greater depth is drawn first and so lies beneath. The stable sort keeps list order among
    // equal depths, so they do not swap places between frames.
    std::stable_sort(order.begin(), order.end(), [](Instance* a, Instance* b) { return a->depth > b->depth; });
    for (Instance* inst : order)
        if (inst->alive_ && inst->active_) inst->on_draw();
    sweep();
    // A draw handler may have left another target selected.
    backend_.set_target(kScreen);
    backend_.end_frame();
    draw_.reset_state();
}

void Engine::frame() {
    if (ended_) return;
    ++frame_;
    audio_.set_frame(frame_);
    // Fades advance by the nominal frame time, not by the clock, so they keep step with the game.
    audio_.tick(1000.0 / kFrameRate);

    run_phase([](Instance& i) {
        for (int k = 0; k < kAlarmCount; ++k) {
            // An alarm of 1 fires in this pass, while 0 or less is idle. If on_alarm(0) sets alarm
            // 1 to 1, that one fires in the same frame, since the loop has yet to reach it.
            if (i.alarm[size_t(k)] > 0 && --i.alarm[size_t(k)] == 0) {
                i.on_alarm(k);
                if (!i.alive_ || !i.active_) return;
            }
        }
    });
    take_input();
    dispatch_input();
    run_phase([](Instance& i) { i.on_step(); });
    run_phase([this](Instance& i) { motion(i); });
    collisions();
    if (drawing_) render();
    if (on_frame_drawn) on_frame_drawn();

    // The last frame is still completed and drawn. Ending takes precedence over a pending room
    // change, and later calls to frame do nothing.
    if (end_pending_) {
        ended_ = true;
        return;
    }
    if (restart_pending_ || pending_room_ != kNoRoom) change_room_now();
}

}  // namespace sw
