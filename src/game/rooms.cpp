// Every room of the game: its background and the instances it starts with.
#include "../engine/engine.h"
#include "game.h"
#include "ads/ads.h"
#include "frontend/logo.h"
#include "frontend/menus.h"
#include "frontend/promotion.h"
#include "frontend/title.h"
#include "minigames/minigame_rooms.h"
#include "rewards/prompts.h"

namespace sw {

namespace {

// Stores the address of T's static type object; no instance is created here.
template <class T> Placement at(double x, double y, double depth = 0) { return Placement{&T::static_type(), x, y, depth}; }
// Finds the button's type by name. The placement keeps only its address, so the type has to
// outlive the room definition.
Placement big(const char* name, double x, double y) { return Placement{&big_button_type(name), x, y, 0}; }

// A handful of sparks spread over the screen, behind the buttons.
void add_particles(std::vector<Placement>& v) {
    // Each pair is x, y. Depth 50 places the sparks behind the buttons at depth 0 but in front of
    // the menu controllers at depth 100.
    const double big_spots[][2] = {{60, 700}, {420, 520}, {150, 260}, {330, 80}};
    const double small_spots[][2] = {{100, 420}, {380, 760}, {250, 600}, {30, 140}, {460, 300}, {200, 40}};
    for (auto& p : big_spots) v.push_back(at<obj_particle_big>(p[0], p[1], 50));
    for (auto& p : small_spots) v.push_back(at<obj_particle_small>(p[0], p[1], 50));
}

}  // namespace

void register_rooms(Engine& engine) {
    RoomDef start{"room_start", "bg_start", kBlack,
                  {at<obj_logo>(240, 400), at<obj_ads>(0, 0), at<obj_analytics>(0, 0)}};
    // The sparks are appended before add_room receives the definition, and the local is not
    // touched afterwards.
    add_particles(start.instances);
    engine.add_room(start);

    // This room takes no sparks, so its definition is built in place.
    engine.add_room(RoomDef{"room_ads", "bg_ads", kBlack, {at<obj_adsbig>(240, 440), at<obj_skipads>(392, 64)}});

    // Placing obj_popups here makes entries to the main menu the thing its stored counter counts.
    RoomDef menu{"room_menu", "bg_menu", kBlack,
                 {at<obj_room_menu>(0, 0, 100), big("obj_big_button_play", 210, 150),
                  big("obj_big_button_dressup", 210, 316), at<obj_popups>(0, 0)}};
    add_particles(menu.instances);
    engine.add_room(menu);

    RoomDef game_menu{"room_game_menu", "bg_menu", kBlack,
                      {at<obj_room_game_menu>(0, 0, 100), big("obj_game_button_letter_match", 240, 300),
                       big("obj_game_puzzle", 240, 500)}};
    add_particles(game_menu.instances);
    engine.add_room(game_menu);

    // The remaining rooms are registered by the dress-up and mini-game code themselves.
    register_dressup_rooms(engine);
    register_minigame_rooms(engine);
}

}  // namespace sw
