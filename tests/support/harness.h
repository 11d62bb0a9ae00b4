// Shared test helpers: a temporary folder, a headless game session on the scripted
// platform, and a bare engine with sprites made in memory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/clock.h"
#include "platform/render/soft_renderer.h"
#include "runner/session.h"

namespace sw::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

// A game session as the headless runner makes it, on folders of its own.
struct GameFixture {
    TempDir dir;
    std::unique_ptr<Session> session;

    explicit GameFixture(double clock = make_local(2026, 6, 1, 10, 0, 0), std::uint64_t seed = 7);
    // Builds the session (after the test has written any save file) and enters the first room.
    Session& start();
    std::string data() const { return dir.path() + "/data"; }
    std::string pictures() const { return dir.path() + "/pictures"; }
    void write_save(const std::string& ini_text) const;
    double saved(const std::string& section, const std::string& key, double def = -12345) const;

    double options_clock;
    std::uint64_t options_seed;
    int options_density = 1;       // what the session draws at
    int options_save_density = 0;  // and saves designs at (0: the same)
    // Runs on the session before the first room is entered (to set up the phone).
    std::function<void(Session&)> before_start;
};

// The first live instance of a type, by its name (active or not), or null.
Instance* find(Session& s, const std::string& type_name);
// Runs frames until an instance of the type exists; false after `limit` frames.
bool run_until_exists(Session& s, const std::string& type_name, int limit = 2000);
// Steps the first room through logo and title until the start button is fully shown.
void reach_start_button(Session& s);
// From a fresh start, presses the start button and waits for the promotion screen.
void reach_promotion(Session& s);
// From a fresh start, walks to the main menu with its buttons fully unfolded.
void reach_main_menu(Session& s);

// From a fresh start, walks to the dress-up hub and lets its buttons unfold.
void reach_hub(Session& s);
// Taps the centre of the first instance of a type; false if there is none.
bool tap_on(Session& s, const std::string& type_name);
// From a fresh start, walks to the hub and taps one of its buttons; false unless
// that leads into `room` within `limit` frames.
bool enter_from_hub(Session& s, const std::string& button, const std::string& room, int limit = 40);

// A bare engine over the software renderer, for testing the runtime itself.
struct EngineFixture {
    Assets assets;
    SoftRenderer renderer;
    SilentAudio audio;
    Engine engine{assets, renderer, audio};
    // A sprite of one solid-colour frame (straight ARGB) with an origin.
    SpriteId solid(const std::string& name, int w, int h, std::uint32_t argb = 0xFFFFFFFF, int ox = 0, int oy = 0);
    RoomId room(const std::string& name, std::vector<Placement> instances = {});
};

}  // namespace sw::test
