/*
 * Keeps the player's state in memory and moves it to and from gamedata.ini. initialize fills the
 * state once at game start; after that reinitialize and reset_dressup replace only the outfit,
 * with the stored one or the default one. Loading, saving and dumping the outfit share one walk,
 * Outfit::each, so their keys cannot drift apart. The save functions hand their writes to commit,
 * which opens and closes the file once per player action. They leave the state in memory
 * unchanged, so the caller updates it after a true result.
 */
#include "state.h"

#include <cmath>

#include "../../platform/clock.h"
#include "../game.h"
#include "ownership.h"

namespace sw {

// The loop index is both the category's row in the table and its slot, the same index operator[]
// uses. Fields a and c1 are not in the table and keep the struct's defaults, 0 and 16777215.
std::array<GarmentSlot, kGarmentCount> Outfit::default_garments() {
    std::array<GarmentSlot, kGarmentCount> slots{};
    for (int i = 0; i < kGarmentCount; ++i) {
        const CategoryRow& row = categories()[size_t(i)];
        slots[size_t(i)].b = row.b_first_number;
        slots[size_t(i)].c2 = row.default_c2;
    }
    return slots;
}

std::array<GarmentPick, kGarmentCount> PendingChoice::default_picks() {
    std::array<GarmentPick, kGarmentCount> picks{};
    for (int i = 0; i < kGarmentCount; ++i) picks[size_t(i)].b = categories()[size_t(i)].b_first_number;
    return picks;
}

// Hands out references, so one walk serves both ways: read_outfit assigns through them and
// save_dressup reads them. A field added here is loaded, saved and dumped together.
void Outfit::each(const std::function<void(const std::string&, double&)>& fn) {
    fn("skin", chr_skin);
    for (int i = 0; i < kGarmentCount; ++i) categories()[size_t(i)].each_key(garments[size_t(i)], fn);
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
    // Outfit keys lack the prefix the dump uses, so "skin" becomes "chr_skin", while "backdrop"
    // stays bare.
    outfit.each([&](const std::string& key, double& v) { fn(key == "backdrop" ? key : "chr_" + key, v); });
    // Turns the table round, from category to rank into rank to category. The ranks must be 0 to
    // kGarmentCount - 1, each used once: a repeated rank would drop a category, and one outside
    // the range would index past the array.
    std::array<int, kGarmentCount> by_rank{};
    for (int i = 0; i < kGarmentCount; ++i) by_rank[size_t(categories()[size_t(i)].dump_rank)] = i;
    for (int i : by_rank) {
        const CategoryRow& row = categories()[size_t(i)];
        const GarmentPick& p = pending.picks[size_t(i)];
        const std::string k = std::string("cur_") + row.key;
        fn(k + "A", p.a);
        fn(k + "B", p.b);
        if (row.variants) fn(k + "C", p.c);
    }
}

namespace {

// Reads the 24 outfit keys, each with its default, into the outfit.
void read_outfit(IniFile& f, Outfit& o) {
    // Each value's default is what a fresh outfit already holds. Reading straight into `o` would
    // make a missing key keep the garment now worn instead of the default.
    Outfit fresh;
    fresh.each([&](const std::string& key, double& v) { v = f.read("player", key, v); });
    o = fresh;
}

}  // namespace

// The gift rule compares whole days: with next_date on 20240503, `first` keeps its stored value
// throughout that day and becomes 1 on 20240504. That change is made in memory only.
void initialize(Game& game) {
    GameState& s = game.state();
    IniFile f = game.platform().storage->open(Game::kSaveFile);
    // A missing key reads as 1, which is how forget_gift_flag brings the gift back by removing it.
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
    // Only the outfit is read again; coins, records, gift fields and pending picks keep their
    // values in memory.
    read_outfit(f, s.outfit);
    f.close();
}

void reset_dressup(Game& game) {
    game.state().outfit = Outfit{};
    game.engine().set_background(backdrop_sprite(game.state().outfit.backdrop));
}

namespace {

// One open-write-close of the save file with what `fill` writes; true once all of
// it is on the disk.
bool commit(Game& game, const std::string& what, const std::function<void(IniFile&)>& fill) {
    // Single writes are not checked; the result of close decides for all of them. `fill` runs
    // before this returns, so callers can capture their locals by reference.
    IniFile f = game.platform().storage->open(Game::kSaveFile);
    fill(f);
    if (f.close()) return true;
    game.debug("could not save " + what + " (" + f.error() + ")");
    return false;
}

}  // namespace

bool save_dressup(Game& game) {
    Outfit& o = game.state().outfit;
    return commit(game, "the design",
                  [&](IniFile& f) { o.each([&](const std::string& key, double& v) { f.write("player", key, v); }); });
}

bool save_purchase(Game& game, const std::string& section, const std::string& key, double balance) {
    // The key must be spelt as the category's ownership_key spells it, or init_ownership will not
    // find the entry. The 1 stands for owned, as would any value but zero.
    return commit(game, "the purchase of " + section + " " + key, [&](IniFile& f) {
        f.write(section, key, 1);
        f.write("player", "coins", balance);
    });
}

bool save_gift(Game& game, double next_date, double balance) {
    return commit(game, "the gift", [&](IniFile& f) {
        f.write("player", "next_date", next_date);
        f.write("player", "first", 0);
        f.write("player", "coins", balance);
    });
}

bool save_payout(Game& game, const char* record_key, std::optional<double> record, double balance) {
    return commit(game, "the payout", [&](IniFile& f) {
        // Without a new record the key is not written, so the stored one stays.
        if (record) f.write("player", record_key, *record);
        f.write("player", "coins", balance);
    });
}

bool forget_gift_flag(Game& game) {
    return commit(game, "the reminder", [](IniFile& f) { f.remove("player", "first"); });
}

const char* backdrop_sprite(double number) {
    static const char* const names[] = {"bg_backdrop_1", "bg_backdrop_2", "bg_backdrop_3", "bg_backdrop_4",
                                        "bg_backdrop_5", "bg_backdrop_6", "bg_backdrop_7", "bg_backdrop_8"};
    // Backdrop numbers are identifiers; anything else names no image and draws nothing.
    if (!std::isfinite(number) || number < 1 || number > double(std::size(names)) || number != std::floor(number))
        return "";
    // The checks above make the cast exact: 3 gives index 2, "bg_backdrop_3", while 0, 2.5, 9 and
    // NaN have already returned.
    return names[size_t(number - 1)];
}

void init_ownership(Game& game, Category category, OwnershipTable& t) {
    const CategoryRow& row = category_row(category);
    t.category = category;
    t.rows = row.rows;
    t.cols = row.cols;
    // Cells lie row after row, by the formula OwnershipTable::at uses: with 5 columns, row 2,
    // column 3 is cell 7.
    t.cells.assign(size_t(t.rows * t.cols), 0);
    // Read straight from the file, without the storage's keeping aside of a file it
    // cannot read: that would leave an empty save here, and every owned item would
    // read as never bought. A disk that failed once may answer the next time.
    IniFile f;
    const std::string path = game.platform().storage->path(Game::kSaveFile);
    t.known = f.open(path);
    // Up to two more tries, three in all, stopping at the first that succeeds.
    for (int again = 0; !t.known && again < 2; ++again) t.known = f.open(path);
    if (!t.known) game.debug("cannot tell which " + std::string(row.section) + " items are owned (" + f.error() + ")");
    for (int r = 1; r <= t.rows; ++r)
        for (int c = 1; c <= t.cols; ++c)
            t.cells[size_t((r - 1) * t.cols + (c - 1))] = f.read(row.section, row.ownership_key(r, c), 0);
    f.close();
}

}  // namespace sw
