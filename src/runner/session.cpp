#include "session.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "../platform/clock.h"

namespace sw {

std::string default_pack_path() { return SILKWARD_DEFAULT_PACK; }
std::string default_sounds_dir() { return SILKWARD_DEFAULT_SOUNDS; }

Session::Session(const SessionOptions& o) {
    const double clock = o.clock != 0 ? o.clock : make_local(2026, 6, 1, 10, 0, 0);
    auto scripted = std::make_unique<ScriptedPlatform>(o.data_dir, o.pictures_dir, clock);
    scripted_ = scripted.get();
    scripted_->set_network(o.network);
    host_ = std::move(scripted);
    build(o, nullptr);
}

Session::Session(const SessionOptions& o, std::unique_ptr<PlatformHost> host, AudioDevice* audio)
    : host_(std::move(host)) {
    scripted_ = dynamic_cast<ScriptedPlatform*>(host_.get());
    build(o, audio);
}

Session::~Session() = default;

void Session::build(const SessionOptions& o, AudioDevice* audio) {
    art_loaded_ = renderer_.load_pack(o.pack_path.empty() ? default_pack_path() : o.pack_path, assets_);
    if (!art_loaded_) std::fprintf(stderr, "art pack not found; the game draws nothing but text\n");
    engine_ = std::make_unique<Engine>(assets_, renderer_, audio ? *audio : silent_);
    engine_->random().seed_with(o.seed);
    host_->set_sink([this](AsyncEvent e) { engine_->post_async(std::move(e)); });
    game_ = std::make_unique<Game>(*engine_, host_->platform());
}

void Session::start() { game_->start(); }

void Session::step(int frames) {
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

std::string esc(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char b[8];
                    std::snprintf(b, sizeof b, "\\u%04x", c);
                    out += b;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string num(double v) {
    if (!std::isfinite(v)) return "null";
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

}  // namespace

std::string Session::dump_json() {
    std::ostringstream j;
    j << "{\n  \"frame\": " << engine_->frame_count() << ",\n  \"room\": \"" << esc(engine_->room_name()) << "\",\n";
    j << "  \"ended\": " << (engine_->ended() ? "true" : "false") << ",\n  \"globals\": {";
    bool first = true;
    state().each_value([&](const std::string& name, double v) {
        j << (first ? "\n" : ",\n") << "    \"" << name << "\": " << num(v);
        first = false;
    });
    j << ",\n    \"reg_id\": \"" << esc(state().reg_id) << "\",\n    \"bannerId\": \"" << esc(state().bannerId) << "\"\n  },\n";
    j << "  \"instances\": [";
    first = true;
    for (Instance* i : engine_->all_instances()) {
        j << (first ? "\n" : ",\n") << "    {\"type\": \"" << esc(i->name()) << "\", \"x\": " << num(i->x)
          << ", \"y\": " << num(i->y) << ", \"depth\": " << num(i->depth) << ", \"alpha\": " << num(i->image_alpha)
          << ", \"xscale\": " << num(i->image_xscale) << ", \"yscale\": " << num(i->image_yscale)
          << ", \"active\": " << (i->active() ? "true" : "false") << "}";
        first = false;
    }
    j << "\n  ],\n  \"sounds\": [";
    first = true;
    for (const auto& e : engine_->audio().log()) {
        j << (first ? "\n" : ",\n") << "    {\"frame\": " << e.frame << ", \"what\": \"" << e.what << "\", \"sound\": \""
          << esc(e.sound) << "\", \"value\": " << num(e.value) << "}";
        first = false;
    }
    j << "\n  ],\n  \"platform\": [";
    first = true;
    if (const CallLog* calls = host_->platform().calls)
        for (const auto& l : calls->lines()) {
            j << (first ? "\n" : ",\n") << "    \"" << esc(l) << "\"";
            first = false;
        }
    j << "\n  ]\n}\n";
    return j.str();
}

}  // namespace sw
