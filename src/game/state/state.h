// The player's state: the globals every screen reads, and the operations that load,
// reload, reset and store them in gamedata.ini.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "../../engine/draw.h"

namespace sw {

class Game;
class IniFile;

// The character as drawn: frames and image numbers of each garment, and its tints.
struct Outfit {
    double chr_skin = 0;
    double chr_hijabA = 0, chr_hijabB = 15, chr_hijabC = 0;
    double chr_hijab_c1 = 16777215, chr_hijab_c2 = 13471287;
    double chr_abayaA = 0, chr_abayaB = 22, chr_abayaC = 0;
    double chr_abaya_c1 = 16777215, chr_abaya_c2 = 13471287;
    double chr_glassA = 0, chr_glassB = 0;
    double chr_glass_c1 = 16777215, chr_glass_c2 = 16777215;
    double chr_bagA = 0, chr_bagB = 0;
    double chr_bag_c1 = 16777215, chr_bag_c2 = 13471287;
    double chr_shoesA = 0, chr_shoesB = 0;
    double chr_shoes_c1 = 16777215, chr_shoes_c2 = 13471287;
    double backdrop = 1;

    // Every field with its key in section "player", in the order the file lists them.
    void each(const std::function<void(const char* key, double& value)>& fn);
};

// The garment picked in an item room and not yet confirmed.
struct PendingChoice {
    double cur_hijabA = 0, cur_hijabB = 15, cur_hijabC = 0;
    double cur_abayaA = 0, cur_abayaB = 22, cur_abayaC = 0;
    double cur_bagA = 0, cur_bagB = 0;
    double cur_glassA = 0, cur_glassB = 0;
    double cur_shoesA = 0, cur_shoesB = 0;
};

struct GameState {
    double coin = 0;
    double coin_display = 0;
    double first = 1;
    double next_date = 0;  // seconds since 1970 UTC; 0 = never set
    double game_record1 = 0;
    double game_record2 = 0;
    std::string reg_id;
    double quit = -2;
    double can_select = 0;
    // The cards turned in the current attempt of letter match, by instance id; -1 for none.
    double selected_card1 = -1;
    double selected_card2 = -1;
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

// The image names behind the numbers the save file stores.
const char* hijab_b_sprite(double number);     // B-layer sprite numbers 15..20
const char* abaya_b_sprite(double number);     // 22..24
const char* backdrop_sprite(double number);    // backdrop numbers 1..8
constexpr const char* kPreviewFrame = "bg_preview_frame_9";  // background number 9

}  // namespace sw
