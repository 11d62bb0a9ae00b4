// The player's state: the globals every screen reads, and the operations that load,
// reload, reset and store them in gamedata.ini.
#pragma once
#include <array>
#include <functional>
#include <map>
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
    // Keys of section "player" whose write failed (a full or read-only disk): memory
    // keeps them and the next write of the save file that succeeds stores them too, so
    // nothing the player earned is dropped. An empty value stands for a deleted key.
    std::map<std::string, std::optional<double>> unsaved;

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
// Writes the outfit to the save file.
void save_dressup(Game& game);
// Writes one number to section "player" of the save file at once (open, write, close).
// If the file cannot take it, the value waits in `unsaved`; false then.
bool save_player_value(Game& game, const char* key, double value);
// Deletes one key of section "player", or keeps the deletion waiting in the same way.
bool delete_player_value(Game& game, const char* key);
// Stores a purchase in one write: the item's ownership key and the balance after
// paying. False if the file did not take it; then nothing at all is written and the
// caller must not take the diamonds.
bool save_purchase(Game& game, const std::string& section, const std::string& key, double balance);

// The image behind a backdrop number (1..8) the save file stores.
const char* backdrop_sprite(double number);
constexpr const char* kPreviewFrame = "bg_preview_frame_9";  // background number 9

}  // namespace sw
