#include "session.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../game/dressup/finish.h"
#include "../platform/clock.h"
#include "../platform/file_store.h"

// Where an installed game keeps its data, from the folder its program is in.
#ifndef SILKWARD_DATA_FROM_BIN
#define SILKWARD_DATA_FROM_BIN "../share/games/silkward-studio"
#endif

namespace sw {

namespace fs = std::filesystem;

namespace {

#ifndef SILKWARD_DEFAULT_PACK
// The game's data folder: the share folder of an installed game, else the folder the
// program itself is in (a build folder keeps the art and sounds beside the program).
// Both come from the running program, never from where it was built, so a copied or
// moved build still finds its own. Without /proc, the current folder.
std::string data_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    const fs::path installed = (exe.parent_path() / SILKWARD_DATA_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
    return exe.parent_path().string();
}
#endif

bool starts_with(const std::string& file, const char* magic, size_t at = 0) {
    std::ifstream in(file, std::ios::binary);
    std::string head(at + std::strlen(magic), '\0');
    in.read(head.data(), std::streamsize(head.size()));
    return in.gcount() == std::streamsize(head.size()) && head.compare(at, std::string::npos, magic) == 0;
}

}  // namespace

// The browser's build has its data at fixed places of its own file system.
#ifdef SILKWARD_DEFAULT_PACK
std::string default_pack_path() { return SILKWARD_DEFAULT_PACK; }
std::string default_sounds_dir() { return SILKWARD_DEFAULT_SOUNDS; }
#else
std::string default_pack_path() { return (fs::path(data_dir()) / "silkward.pak").string(); }
std::string default_sounds_dir() { return (fs::path(data_dir()) / "sounds").string(); }
#endif

const char* const kSoundNames[10] = {"snd_music0", "snd_music1", "snd_confirm", "snd_back",    "snd_buy",
                                     "snd_coin",   "snd_applause", "snd_correct", "snd_wrong", "snd_card"};

bool check_sounds(const std::string& folder, std::string& why) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return why = "the sound folder " + folder + " is missing", false;
    for (const char* name : kSoundNames) {
        const std::string opus = (fs::path(folder) / (std::string(name) + ".opus")).string();
        const std::string wav = (fs::path(folder) / (std::string(name) + ".wav")).string();
        if (fs::is_regular_file(opus, ec)) {
            if (!starts_with(opus, "OggS") || !starts_with(opus, "OpusHead", 28))
                return why = "the sound " + opus + " is not an Opus file", false;
        } else if (fs::is_regular_file(wav, ec)) {
            if (!starts_with(wav, "RIFF") || !starts_with(wav, "WAVE", 8))
                return why = "the sound " + wav + " is not a WAV file", false;
        } else {
            return why = "the sound " + wav + " is missing", false;
        }
    }
    return true;
}

Session::Session(const SessionOptions& o) : renderer_(o.density, o.save_density) {
    const double clock = o.clock != 0 ? o.clock : make_local(2026, 6, 1, 10, 0, 0);
    auto scripted = std::make_unique<ScriptedPlatform>(o.data_dir, o.pictures_dir, clock);
    scripted_ = scripted.get();
    scripted_->set_network(o.network);
    // Headless, a save that cannot be read is told on one line, and in the call log.
    CallLog* calls = &scripted_->calls();
    scripted_->platform().storage->set_reporter([calls](const std::string& sentence) {
        std::fprintf(stderr, "silkward: %s\n", sentence.c_str());
        calls->add("storage.told " + sentence);
    });
    host_ = std::move(scripted);
    build(o, nullptr);
}

Session::Session(const SessionOptions& o, std::unique_ptr<PlatformHost> host, AudioDevice* audio)
    : renderer_(o.density, o.save_density), host_(std::move(host)) {
    scripted_ = dynamic_cast<ScriptedPlatform*>(host_.get());
    build(o, audio);
}

Session::~Session() = default;

void Session::build(const SessionOptions& o, AudioDevice* audio) {
    // What a crash or a kill left half written is of no use to anyone.
    clear_old_temps(o.data_dir);
    if (!o.pictures_dir.empty())
        clear_old_temps(o.pictures_dir + std::string(kScreenshotFolder).substr(std::string("/sdcard").size()));
    // Whoever runs the session decides what a missing pack means (the program stops).
    art_loaded_ = renderer_.load_pack(o.pack_path.empty() ? default_pack_path() : o.pack_path, assets_);
    if (o.record_frames) recorder_ = std::make_unique<FrameRecorder>(renderer_);
    RenderBackend& backend = recorder_ ? static_cast<RenderBackend&>(*recorder_) : renderer_;
    engine_ = std::make_unique<Engine>(assets_, backend, audio ? *audio : silent_);
    engine_->random().seed_with(o.seed);
    host_->set_sink([this](AsyncEvent e) { engine_->post_async(std::move(e)); });
    if (art_loaded_ || !o.require_art) game_ = std::make_unique<Game>(*engine_, host_->platform());
}

void Session::start() {
    if (game_) game_->start();
}

void Session::step(int frames) {
    if (!game_) return;
    for (int i = 0; i < frames && !engine_->ended(); ++i) {
        host_->frame();
        engine_->frame();
    }
}

void Session::press(double x, double y) { engine_->push_input({InputEvent::Kind::Press, x, y}); }
void Session::move(double x, double y) { engine_->push_input({InputEvent::Kind::Move, x, y}); }
void Session::release() { release(engine_->pointer().x, engine_->pointer().y); }
void Session::release(double x, double y) { engine_->push_input({InputEvent::Kind::Release, x, y}); }
void Session::tap(double x, double y) {
    press(x, y);
    release(x, y);
}
void Session::back() { engine_->push_input({InputEvent::Kind::Back, 0, 0}); }

bool Session::run_until_room(const std::string& name, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (engine_->room_name() == name) return true;
        step();
    }
    return engine_->room_name() == name;
}

namespace {

using Json = nlohmann::ordered_json;

// Whole numbers are written as whole numbers ("coin": 1000), others exactly; a value
// that is not finite has no JSON form and is written as null.
Json num(double v) {
    if (!std::isfinite(v)) return nullptr;
    if (v == std::floor(v) && std::fabs(v) <= 9007199254740992.0) return static_cast<std::int64_t>(v);
    return v;
}

}  // namespace

std::string Session::dump_json() {
    Json globals = Json::object();
    state().each_value([&](const std::string& name, double v) { globals[name] = num(v); });
    globals["reg_id"] = state().reg_id;
    globals["bannerId"] = state().bannerId;

    Json instances = Json::array();
    for (Instance* i : engine_->all_instances())
        instances.push_back({{"type", i->name()}, {"x", num(i->x)}, {"y", num(i->y)}, {"depth", num(i->depth)},
                             {"alpha", num(i->image_alpha)}, {"xscale", num(i->image_xscale)},
                             {"yscale", num(i->image_yscale)}, {"active", i->active()}});
    Json sounds = Json::array();
    for (const auto& e : engine_->audio().log())
        sounds.push_back({{"frame", e.frame}, {"what", e.what}, {"sound", e.sound}, {"value", num(e.value)}});
    Json platform = Json::array();
    if (const CallLog* calls = host_->platform().calls)
        for (const auto& l : calls->lines()) platform.push_back(l);

    Json j;
    j["frame"] = engine_->frame_count();
    j["room"] = engine_->room_name();
    j["ended"] = engine_->ended();
    j["globals"] = std::move(globals);
    j["instances"] = std::move(instances);
    j["sounds"] = std::move(sounds);
    j["platform"] = std::move(platform);
    // Text from outside (a link, a share) may hold bytes that are not UTF-8; they are
    // shown as the replacement character rather than failing the dump.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace sw
