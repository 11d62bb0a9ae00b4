#include "state.h"

#include <cmath>

#include "../../platform/clock.h"
#include "../game.h"
#include "ownership.h"

namespace sw {

void Outfit::each(const std::function<void(const char*, double&)>& fn) {
    fn("skin", chr_skin);
    fn("hijabA", chr_hijabA);
    fn("hijabB", chr_hijabB);
    fn("hijabC", chr_hijabC);
    fn("hijab_c1", chr_hijab_c1);
    fn("hijab_c2", chr_hijab_c2);
    fn("abayaA", chr_abayaA);
    fn("abayaB", chr_abayaB);
    fn("abayaC", chr_abayaC);
    fn("abaya_c1", chr_abaya_c1);
    fn("abaya_c2", chr_abaya_c2);
    fn("glassA", chr_glassA);
    fn("glassB", chr_glassB);
    fn("glass_c1", chr_glass_c1);
    fn("glass_c2", chr_glass_c2);
    fn("bagA", chr_bagA);
    fn("bagB", chr_bagB);
    fn("bag_c1", chr_bag_c1);
    fn("bag_c2", chr_bag_c2);
    fn("shoesA", chr_shoesA);
    fn("shoesB", chr_shoesB);
    fn("shoes_c1", chr_shoes_c1);
    fn("shoes_c2", chr_shoes_c2);
    fn("backdrop", backdrop);
}

void GameState::each_value(const std::function<void(const std::string&, double)>& fn) {
    fn("coin", coin);
    fn("coin_display", coin_display);
    fn("first", first);
    fn("next_date", next_date);
    fn("game_record1", game_record1);
    fn("game_record2", game_record2);
    fn("quit", quit);
    fn("can_select", can_select);
    fn("selected_card1", selected_card1);
    fn("selected_card2", selected_card2);
    outfit.each([&](const char* key, double& v) {
        fn(std::string(key) == "backdrop" ? "backdrop" : std::string("chr_") + key, v);
    });
    fn("cur_hijabA", pending.cur_hijabA);
    fn("cur_hijabB", pending.cur_hijabB);
    fn("cur_hijabC", pending.cur_hijabC);
    fn("cur_abayaA", pending.cur_abayaA);
    fn("cur_abayaB", pending.cur_abayaB);
    fn("cur_abayaC", pending.cur_abayaC);
    fn("cur_bagA", pending.cur_bagA);
    fn("cur_bagB", pending.cur_bagB);
    fn("cur_glassA", pending.cur_glassA);
    fn("cur_glassB", pending.cur_glassB);
    fn("cur_shoesA", pending.cur_shoesA);
    fn("cur_shoesB", pending.cur_shoesB);
}

namespace {

// Reads the 24 outfit keys, each with its default, into the outfit.
void read_outfit(IniFile& f, Outfit& o) {
    Outfit fresh;
    fresh.each([&](const char* key, double& v) { v = f.read("player", key, v); });
    o = fresh;
}

}  // namespace

void initialize(Game& game) {
    GameState& s = game.state();
    IniFile f = game.platform().storage->open(Game::kSaveFile);
    s.first = f.read("player", "first", 1);
    s.next_date = f.read("player", "next_date", 0);
    s.font_diamond = Font{Font::Kind::Sprite, -1, game.engine().sprite("font_diamond"), '/', 0};
    if (const SpriteInfo* glyphs = game.engine().assets().get(s.font_diamond.sprite))
        s.font_diamond.line_height = glyphs->height;
    s.coin = f.read("player", "coins", 0);
    s.game_record1 = f.read("player", "game_record1", 0);
    s.game_record2 = f.read("player", "game_record2", 0);
    read_outfit(f, s.outfit);
    f.close();

    // A gift is due when none was ever opened, or when the next gift's day is
    // already behind us; only the local calendar day counts.
    if (s.next_date == 0 || calendar_day(s.next_date) < calendar_day(game.platform().clock->now())) s.first = 1;
}

void reinitialize(Game& game) {
    GameState& s = game.state();
    IniFile f = game.platform().storage->open(Game::kSaveFile);
    read_outfit(f, s.outfit);
    f.close();
    // A confirmed design the disk would not take is still the last confirmed design.
    s.outfit.each([&](const char* key, double& v) {
        const auto it = s.unsaved.find(key);
        if (it != s.unsaved.end() && it->second) v = *it->second;
    });
}

void reset_dressup(Game& game) {
    game.state().outfit = Outfit{};
    game.engine().set_background(backdrop_sprite(game.state().outfit.backdrop));
}

namespace {

// One open-write-close of the save file: what `fill` writes, and with it every value
// an earlier write could not store. True once all of it is on the disk.
bool store(Game& game, const std::string& what, const std::function<void(IniFile&)>& fill) {
    GameState& s = game.state();
    IniFile f = game.platform().storage->open(Game::kSaveFile);
    for (const auto& [key, value] : s.unsaved) {
        if (value) f.write("player", key, *value);
        else f.remove("player", key);
    }
    fill(f);
    if (f.close()) {
        s.unsaved.clear();
        return true;
    }
    game.debug("could not save " + what + " (" + f.error() + "); kept in memory");
    return false;
}

}  // namespace

void save_dressup(Game& game) {
    Outfit& o = game.state().outfit;
    if (store(game, "the design", [&](IniFile& f) { o.each([&](const char* key, double& v) { f.write("player", key, v); }); }))
        return;
    o.each([&](const char* key, double& v) { game.state().unsaved[key] = v; });
}

bool save_player_value(Game& game, const char* key, double value) {
    if (store(game, key, [&](IniFile& f) { f.write("player", key, value); })) return true;
    game.state().unsaved[key] = value;
    return false;
}

bool delete_player_value(Game& game, const char* key) {
    if (store(game, key, [&](IniFile& f) { f.remove("player", key); })) return true;
    game.state().unsaved[key] = std::nullopt;
    return false;
}

bool save_purchase(Game& game, const std::string& section, const std::string& key, double balance) {
    return store(game, "the purchase of " + section + " " + key, [&](IniFile& f) {
        f.write(section, key, 1);
        f.write("player", "coins", balance);
    });
}

namespace {

// Image numbers are identifiers; anything else names no image and draws nothing.
template <size_t N> const char* lookup(const char* const (&names)[N], double number, int first) {
    if (!std::isfinite(number)) return "";
    const double k = number - first;
    if (k < 0 || k >= double(N) || k != std::floor(k)) return "";
    return names[size_t(k)];
}

}  // namespace

const char* hijab_b_sprite(double number) {
    static const char* const names[] = {"spr_chr_hijabB_15", "spr_chr_hijabB_16", "spr_chr_hijabB_17",
                                        "spr_chr_hijabB_18", "spr_chr_hijabB_19", "spr_chr_hijabB_20"};
    return lookup(names, number, 15);
}

const char* abaya_b_sprite(double number) {
    static const char* const names[] = {"spr_chr_abayaB_22", "spr_chr_abayaB_23", "spr_chr_abayaB_24"};
    return lookup(names, number, 22);
}

const char* backdrop_sprite(double number) {
    static const char* const names[] = {"bg_backdrop_1", "bg_backdrop_2", "bg_backdrop_3", "bg_backdrop_4",
                                        "bg_backdrop_5", "bg_backdrop_6", "bg_backdrop_7", "bg_backdrop_8"};
    return lookup(names, number, 1);
}

// --- ownership ------------------------------------------------------------------------

std::string OwnershipTable::key(int row, int col) const {
    if (cols > 1 && rows > 1) return "A" + std::to_string(row) + "B" + std::to_string(col);
    return "A" + std::to_string(rows > 1 ? row : col);
}

namespace {

void fill(Game& game, OwnershipTable& t, const char* section, int rows, int cols) {
    t.section = section;
    t.rows = rows;
    t.cols = cols;
    t.cells.assign(size_t(rows * cols), 0);
    IniFile f = game.platform().storage->open(Game::kSaveFile);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) t.cells[size_t((r - 1) * cols + (c - 1))] = f.read(section, t.key(r, c), 0);
    f.close();
}

}  // namespace

void init_hijab(Game& game, OwnershipTable& t) { fill(game, t, "hijab", 6, 5); }
void init_abaya(Game& game, OwnershipTable& t) { fill(game, t, "abaya", 3, 9); }
void init_background(Game& game, OwnershipTable& t) { fill(game, t, "background", 1, 8); }
void init_bag(Game& game, OwnershipTable& t) { fill(game, t, "bag", 1, 5); }
void init_glass(Game& game, OwnershipTable& t) { fill(game, t, "glass", 1, 5); }
void init_shoes(Game& game, OwnershipTable& t) { fill(game, t, "shoes", 1, 9); }

}  // namespace sw
