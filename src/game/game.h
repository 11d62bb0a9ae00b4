// The game on top of the engine: its globals, its fonts, the platform it talks to,
// and every object type and room it registers.
#pragma once
#include <string>

#include "../engine/engine.h"
#include "../platform/services.h"
#include "state/state.h"

namespace sw {

class Game {
public:
    Game(Engine& engine, Platform& platform);

    Engine& engine() { return engine_; }
    Platform& platform() { return platform_; }
    GameState& state() { return state_; }
    const Font& font_text() const { return font_text_; }
    const Font& font_diamond() const { return state_.font_diamond; }

    // Enters the first room; the logo's game start then loads the player's state.
    void start();
    void debug(const std::string& line);

    // The file names of the game's own storage.
    static constexpr const char* kSaveFile = "gamedata.ini";
    static constexpr const char* kPopupFile = "popup.ini";

private:
    Engine& engine_;
    Platform& platform_;
    GameState state_;
    Font font_text_;
};

// The game an instance belongs to.
inline Game& game_of(const Instance& i) { return *static_cast<Game*>(i.engine().user); }
inline GameState& state_of(const Instance& i) { return game_of(i).state(); }

// Registers every room and object type of the game with the engine (rooms.cpp).
void register_rooms(Engine& engine);
void register_dressup_rooms(Engine& engine);

}  // namespace sw
