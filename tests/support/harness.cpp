/*
 * Runs the game without a screen for the tests, in a temporary folder that is removed with its
 * fixture. A test builds a GameFixture, writes a save if it wants one, and then calls start(),
 * which builds the session on those folders and enters the first room. The walking helpers build
 * on one another, from start button to promotion, main menu and hub, so each must begin with a
 * fresh session. They tap fixed points or the centre of an instance and step frames until the
 * expected room appears.
 */
#include "harness.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/ini.h"

namespace sw::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("silkward-test-" + std::to_string(rd()));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another draw and two tests never share a folder.
        if (std::filesystem::create_directory(p)) {
            path_ = p.string();
            break;
        }
    }
}

TempDir::~TempDir() {
    // The error code form doesn't throw on a failed removal, which would end the program from
    // inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream(file(name), std::ios::binary) << text;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

GameFixture::GameFixture(double clock, std::uint64_t seed) {
    std::filesystem::create_directories(data());
    std::filesystem::create_directories(pictures());
    options_clock = clock;
    options_seed = seed;
}

Session& GameFixture::start() {
    SessionOptions o;
    o.data_dir = data();
    o.pictures_dir = pictures();
    o.pack_path = SILKWARD_TEST_PACK;
    o.seed = options_seed;
    o.clock = options_clock;
    o.density = options_density;
    o.save_density = options_save_density;
    session = std::make_unique<Session>(o);
    // Runs between building and starting, the only point where the session exists but has not yet
    // entered a room.
    if (before_start) before_start(*session);
    session->start();
    return *session;
}

void GameFixture::write_save(const std::string& text) const { dir.write("data/gamedata.ini", text); }

double GameFixture::saved(const std::string& section, const std::string& key, double def) const {
    IniFile f;
    // Reads the disk, not the session. A missing file has no keys, so def comes back.
    f.open(data() + "/gamedata.ini");
    return f.read(section, key, def);
}

Instance* find(Session& s, const std::string& type_name) {
    for (Instance* i : s.engine().all_instances())
        if (i->name() == type_name) return i;
    return nullptr;
}

bool run_until_exists(Session& s, const std::string& type_name, int limit) {
    // Looks before each step, so an instance already there costs no frames.
    for (int i = 0; i < limit && !find(s, type_name); ++i) s.step();
    return find(s, type_name) != nullptr;
}

void reach_start_button(Session& s) {
    ASSERT_TRUE(run_until_exists(s, "obj_menu_start"));
    s.step(10);
}

void reach_promotion(Session& s) {
    reach_start_button(s);
    s.tap(240, 500);
    ASSERT_TRUE(s.run_until_room("room_ads"));
}

void reach_main_menu(Session& s) {
    reach_promotion(s);
    s.tap(392, 64);
    ASSERT_TRUE(s.run_until_room("room_menu"));
    s.step(10);
}

void reach_hub(Session& s) {
    reach_main_menu(s);
    ASSERT_TRUE(tap_on(s, "obj_big_button_dressup"));
    ASSERT_TRUE(s.run_until_room("room_dressup_main"));
    s.step(12);
}

bool tap_on(Session& s, const std::string& type_name) {
    Instance* i = find(s, type_name);
    if (!i) return false;
    const Box b = i->bbox();
    s.tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    return true;
}

bool enter_from_hub(Session& s, const std::string& button, const std::string& room, int limit) {
    reach_hub(s);
    // A failed ASSERT in reach_hub returns only from reach_hub, so the failure has to be checked
    // here before going on.
    if (::testing::Test::HasFatalFailure()) return false;
    return tap_on(s, button) && s.run_until_room(room, limit);
}

SpriteId EngineFixture::solid(const std::string& name, int w, int h, std::uint32_t argb, int ox, int oy) {
    // A single frame of w * h pixels, all the same colour.
    return renderer.add_sprite(assets, name, w, h, {std::vector<std::uint32_t>(size_t(w * h), argb)}, ox, oy);
}

RoomId EngineFixture::room(const std::string& name, std::vector<Placement> instances) {
    return engine.add_room(RoomDef{name, "", kBlack, std::move(instances)});
}

}  // namespace sw::test
