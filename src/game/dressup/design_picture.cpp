#include "design_picture.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "../../engine/engine.h"
#include "../../platform/clock.h"
#include "../../platform/file_store.h"
#include "../game.h"

namespace sw {

bool capture(Game& g, const std::string& path) {
    RenderBackend& r = g.engine().renderer();
    const SurfaceId s = r.surface_create(kRoomWidth, kRoomHeight);
    r.set_target(s);
    r.clear(kBlack, 1);
    r.set_blend(Blend::PremultipliedOver);
    r.draw_surface(kScreen, 0, 0);
    r.set_blend(Blend::Normal);
    r.set_target(kScreen);
    const bool ok = r.surface_save_png(s, path);
    r.surface_free(s);
    return ok;
}

std::string design_file_name(double now) {
    const LocalTime t = local_time(now);
    char name[96];
    std::snprintf(name, sizeof name, "/tallowfynch/SilkwardStudio/Design%d%d%d%d%d%d.png", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return name;
}

std::string numbered_design_name(const std::string& name, int n) {
    if (n <= 1) return name;
    const size_t dot = name.rfind(".png");
    return name.substr(0, dot) + "-" + std::to_string(n) + name.substr(dot);
}

namespace {

// The PNG writer does not notice a card that fills up part way, so the picture is
// looked at: a whole PNG ends with its IEND chunk.
bool whole_png(const std::string& path) {
    static const char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', '\xAE', '\x42', '\x60', '\x82'};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() < std::streamoff(8 + sizeof kEnd)) return false;
    char tail[sizeof kEnd];
    in.seekg(-std::streamoff(sizeof kEnd), std::ios::end);
    in.read(tail, sizeof tail);
    return bool(in) && std::memcmp(tail, kEnd, sizeof kEnd) == 0;
}
}  // namespace

// The picture is drawn into a file of its own first and then given the first free
// name of the moment: two saves in one second, or on 11 January and 1 November at the
// same time of day, make two pictures, and an earlier one is never written over.
std::string store_design(Game& g, const std::string& name) {
    Platform& p = g.platform();
    const std::string first = p.sdcard->local_path(std::string("/sdcard") + name);
    if (first.empty()) return "";
    std::string why;
    const std::string tmp = make_temp_beside(first, &why);
    if (tmp.empty()) {
        g.debug("could not write the design: " + why);
        return "";
    }
    if (!capture(g, tmp) || !whole_png(tmp)) {
        g.debug("could not write the design to " + tmp);
        std::remove(tmp.c_str());
        return "";
    }
    for (int n = 1; n <= kMaxDesignsPerSecond; ++n) {
        const std::string card = numbered_design_name(name, n);
        const std::string local = p.sdcard->local_path(std::string("/sdcard") + card);
        const Placed placed = local.empty() ? Placed::Failed : place_file(tmp, local, &why);
        if (placed == Placed::Done) return card;
        if (placed == Placed::Failed) break;
    }
    g.debug("could not name the design " + name + (why.empty() ? "" : ": " + why));
    std::remove(tmp.c_str());
    return "";
}

}  // namespace sw
