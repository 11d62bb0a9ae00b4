#include "game.h"

#include "silkward/settings.h"

namespace sw {

Game::Game(Engine& engine, Platform& platform) : engine_(engine), platform_(platform) {
    engine_.user = this;
    // 21 px lets the longest dialog line ("File is saved successfully on SDCard.") fit the screen.
    const FontId f = engine_.renderer().load_font(settings::kFontPath, 21);
    font_text_ = Font{Font::Kind::TrueType, f, kNoSprite, ' ', 0};
    register_rooms(engine_);
}

void Game::start() { engine_.start(engine_.find_room("room_start")); }

void Game::debug(const std::string& line) {
    if (platform_.log) platform_.log->line(line);
}

}  // namespace sw
