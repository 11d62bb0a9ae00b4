// The player's state: the globals every screen reads, and the operations that load,
// reload, reset and store them in gamedata.ini.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "../../engine/draw.h"
#include "categories.h"

namespace sw {

class Game;
class IniFile;

// What a tap on an item records: the style's frame, the B layer's frame or sprite
// number, and the variant's frame (hijab and abaya only).
struct GarmentPick {
    double a = 0, b = 0, c = 0;
};

// One garment as worn: its pick and the tints of its A and B layers.
struct GarmentSlot : GarmentPick {
    double c1 = 16777215, c2 = 13471287;
};

// The character as drawn: the skin, each garment of the category table, and the backdrop.
struct Outfit {
    double chr_skin = 0;
    std::array<GarmentSlot, kGarmentCount> garments = default_garments();
    double backdrop = 1;

    GarmentSlot& operator[](Category c) { return garments[size_t(c)]; }
    const GarmentSlot& operator[](Category c) const { return garments[size_t(c)]; }
    // Every field with its key in section "player", in the order the file lists them.
    void each(const std::function<void(const std::string& key, double& value)>& fn);

    static std::array<GarmentSlot, kGarmentCount> default_garments();
};

// The garment picked in an item room and not yet confirmed, by category.
struct PendingChoice {
    std::array<GarmentPick, kGarmentCount> picks = default_picks();

    GarmentPick& operator[](Category c) { return picks[size_t(c)]; }
    const GarmentPick& operator[](Category c) const { return picks[size_t(c)]; }

    static std::array<GarmentPick, kGarmentCount> default_picks();
};

struct GameState {
    double coin = 0;
    double coin_display = 0;
    double first = 1;
    double next_date = 0;  // seconds since 1970 UTC; 0 = never set
    double game_record1 = 0;
    double game_record2 = 0;
    std::string reg_id;
    int quit = -2;  // the quit question's id while it is asked; -2 none, -1 none could be asked
    bool can_select = false;
    // The cards turned in the current attempt of letter match, by instance id; -1 for none.
    int selected_card1 = -1;
    int selected_card2 = -1;
    std::string bannerId;
    Outfit outfit;
    PendingChoice pending;
    Font font_diamond;

    // Every numeric global by its name, for the state dump.
    void each_value(const std::function<void(const std::string& name, double value)>& fn);
};

// Loads every player value and the outfit, creates the diamond font and applies
// the gift-due rule. Run once per run, on game start.
void initialize(Game& game);
// Puts back the outfit of the last confirmed design.
void reinitialize(Game& game);
// The default outfit in memory (nothing is written), shown at once on the room's backdrop.
void reset_dressup(Game& game);

// Each player action that changes the save file stores every key it changes in one
// replacement of gamedata.ini (open, write, close), so that after a crash or a failed
// write the file holds either all of it or none of it. Each returns false when the
// file did not take it; then nothing at all was written, and the caller must neither
// show nor credit what it would have stored, and must tell the player.

// A confirmed design: the outfit.
bool save_dressup(Game& game);
// A purchase: the item's ownership key and the balance after paying.
bool save_purchase(Game& game, const std::string& section, const std::string& key, double balance);
// An opened gift: when the next one is due, the box spent, and the balance with the prize.
bool save_gift(Game& game, double next_date, double balance);
// A mini-game's payout: the balance with the score and, when the score beat it, the new record.
bool save_payout(Game& game, const char* record_key, std::optional<double> record, double balance);
// The reminder's payload: the stored gift flag goes, so that the next start offers the gift.
bool forget_gift_flag(Game& game);

// The image behind a backdrop number (1..8) the save file stores.
const char* backdrop_sprite(double number);
constexpr const char* kPreviewFrame = "bg_preview_frame_9";  // background number 9

}  // namespace sw
