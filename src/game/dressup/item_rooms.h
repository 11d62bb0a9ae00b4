// The item rooms: for each category of the table, a room of its item buttons on the
// sub-room frame, laid out in columns, with its controller.
#pragma once
#include <string>

namespace sw {

class Engine;
struct ObjectType;

// The object types of the item rooms (controllers and buttons) and their rooms.
void add_item_rooms(Engine& engine);
const ObjectType* item_type(const std::string& name);

}  // namespace sw
