/*
 * Draws pictures of the character outside the normal frame flow and saves them as PNG files. The
 * three views go one after another through the screen surface, each cleared first, and show the
 * outfit as the game state holds it. The contact sheet has a surface of its own and dresses the
 * live outfit anew for each cell, so it puts the player's outfit back before returning.
 */
#include "views.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "../game/character/compositor.h"

namespace sw {

namespace {

bool capture(Session& s, const std::string& path, const std::function<void()>& draw) {
    RenderBackend& r = s.renderer();
    r.set_target(kScreen);
    s.engine().draw().reset_state();
    r.clear(make_colour(40, 40, 48), 1);
    draw();
    return s.shot(path);
}

}  // namespace

bool write_views(Session& s, const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "silkward: --views: cannot make the folder %s (%s)\n", folder.c_str(), ec.message().c_str());
        return false;
    }
    Game& g = s.game();
    Draw& d = s.engine().draw();
    auto backdrop = [&] {
        const char* name = backdrop_sprite(g.state().outfit.backdrop);
        if (*name) d.stretched(s.engine().sprite(name), 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
    };
    bool ok = capture(s, folder + "/main.png", [&] { backdrop(); main_draw(g); });
    // After a failed write the && chain skips the remaining pictures, so the files written before
    // it stay in the folder.
    ok = ok && capture(s, folder + "/mini.png", [&] { mini_draw(g); });
    ok = ok && capture(s, folder + "/portrait.png", [&] { backdrop(); portrait_draw(g); });
    if (!ok) std::fprintf(stderr, "silkward: --views: cannot write the pictures in %s\n", folder.c_str());
    return ok;
}

bool write_contact_sheet(Session& s, const std::string& path) {
    Game& g = s.game();
    Outfit& o = g.state().outfit;
    // figure_draw takes the game, not an outfit, so the cells have to overwrite the live one; this
    // copy restores it.
    const Outfit saved = o;
    struct Wear {
        std::function<void(int)> put;
        int count;
    };
    const Colour a_tints[] = {0xFFFFFF, 0xCD8E37, 0x8866EE, 0x66AA44, 0x2233CC, 0xAA55CC};
    const Colour b_tints[] = {0xCD8E37, 0x33CCFF, 0xFFFFFF, 0x7755AA, 0x66DDEE, 0x4499FF};
    // The skin's tones, then every item of every worn category that puts something on.
    std::vector<Wear> rows = {{[&](int i) { o.chr_skin = i * 25; }, 5}};
    for (const CategoryRow& cat : categories()) {
        if (!cat.worn()) continue;
        std::vector<GarmentPick> picks;
        for (const ItemCell& item : cat.items)
            if (cat.kind_of(item) != ItemKind::NoItem) picks.push_back(GarmentPick{item.a, item.b, item.c});
        // Assigns only the GarmentPick part of the slot. picks is captured by value because the
        // local vector ends with this iteration, while the rows are drawn later.
        rows.push_back({[&o, &cat, picks](int i) { static_cast<GarmentPick&>(o[cat.category]) = picks[size_t(i)]; },
                        int(picks.size())});
    }
    const int cols = 10, cell_w = 120, cell_h = 200;
    int cells = 0;
    // Rounds each group up to whole rows: 23 items take 30 cells, so 3 rows and 600 pixels of
    // height.
    for (const Wear& w : rows) cells += (w.count + cols - 1) / cols * cols;
    const int sheet_h = cells / cols * cell_h;
    RenderBackend& r = s.renderer();
    const SurfaceId sheet = r.surface_create(cols * cell_w, sheet_h);
    r.set_target(sheet);
    s.engine().draw().reset_state();
    r.clear(make_colour(228, 222, 236), 1);
    int row = 0;
    for (const Wear& w : rows) {
        for (int i = 0; i < w.count; ++i) {
            // Starting from a default outfit keeps the previous cell's garment out of this one.
            // The tints go in before the pick is put on.
            o = Outfit{};
            for (GarmentSlot& worn : o.garments) {
                worn.c1 = a_tints[i % 6];
                worn.c2 = b_tints[i % 6];
            }
            w.put(i);
            // With row = 1, item 12 lands at x = 240, y = 400.
            const double x = (i % cols) * cell_w, y = (row + i / cols) * cell_h;
            if ((i + row) % 2) r.fill_rect(x, y, x + cell_w, y + cell_h, make_colour(214, 206, 226), 1);
            figure_draw(g, x - 15, y, 0.25);
        }
        row += (w.count + cols - 1) / cols;
    }
    // Later drawing must not go to the sheet, which is freed below.
    r.set_target(kScreen);
    o = saved;
    const bool ok = r.surface_save_png(sheet, path);
    r.surface_free(sheet);
    if (!ok) std::fprintf(stderr, "silkward: --contact-sheet: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace sw
