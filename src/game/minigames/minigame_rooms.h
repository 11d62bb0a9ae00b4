// The two mini-game rooms, as data.
#pragma once

namespace sw {

class Engine;

// Adds room_game_letter_match and room_game_puzzle.
void register_minigame_rooms(Engine& engine);

}  // namespace sw
