#include "minigame_rooms.h"

#include "../../engine/engine.h"
#include "card.h"
#include "letter_match.h"
#include "puzzle.h"
#include "puzzle_tile.h"
#include "start_game.h"

namespace sw {

void register_minigame_rooms(Engine& engine) {
    // The controller comes first, so that it judges each attempt before the cards
    // turn in the same frame; the banner next, then the pieces.
    RoomDef match{"room_game_letter_match", "", kBlack,
                  {Placement{&obj_room_game_letter_match::static_type(), 0, 0, {}},
                   Placement{&start_game_type(kLetterMatch), 0, 0, {}}}};
    const std::vector<CardRow>& cards = card_rows();
    int k = 0;
    for (double y : kCardRows)
        for (double x : kCardColumns) match.instances.push_back(Placement{&card_type(cards[size_t(k++ % 8)]), x, y, 0});
    engine.add_room(match);

    // The tiles are dealt by the controller on room start, after the walls.
    RoomDef puzzle{"room_game_puzzle", "", kBlack,
                   {Placement{&obj_room_game_puzzle::static_type(), 0, 0, {}},
                    Placement{&start_game_type(kPuzzle), 0, 0, {}}}};
    for (const auto& p : puzzle_wall_places())
        puzzle.instances.push_back(Placement{&obj_puzzle_wall::static_type(), p[0], p[1], 0});
    engine.add_room(puzzle);
}

}  // namespace sw
