// The dress-up rooms: the hub, the skin room, the item rooms, the colour rooms and
// the finish screen.
#include "../../engine/engine.h"
#include "colour_rooms.h"
#include "finish.h"
#include "hub.h"
#include "item_rooms.h"
#include "skin_room.h"

namespace sw {

namespace {
template <class T> Placement at(double x, double y) { return Placement{&T::static_type(), x, y, {}}; }
}  // namespace

void register_dressup_rooms(Engine& engine) {
    // The wheel's buttons stand 112 px apart; the hijab and abaya sit on its bulge.
    RoomDef hub{"room_dressup_main", "", kBlack, {at<obj_room_dressup_main>(0, 0)}};
    for (int i = 0; i < wheel_size(); ++i) hub.instances.push_back(Placement{&category_type(i), 60, 224.0 + 112 * i, {}});
    hub.instances.push_back(at<obj_mbtn_confirm>(400, 730));
    engine.add_room(std::move(hub));

    engine.add_room(RoomDef{"room_dressup_skin", "", kBlack, {at<obj_room_dressup_skin>(0, 0), at<obj_skin_confirm>(240, 600)}});
    add_item_rooms(engine);
    add_colour_rooms(engine);

    engine.add_room(RoomDef{"room_finish", "", kBlack,
                            {at<obj_room_finish>(0, 0), at<obj_fbtn_share>(-150, 300), at<obj_fbtn_save>(-150, 420),
                             at<obj_fbtn_reset>(-150, 540), at<obj_confirm_finish>(400, 730)}});
}

}  // namespace sw
