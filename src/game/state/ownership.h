// Which priced items the player has bought, read from the ownership sections of
// gamedata.ini by the item room that shows them.
#pragma once
#include <string>
#include <vector>

namespace sw {

class Game;

// Rows and columns are 1-based: style and variant for hijabs and abayas, a single
// row of item numbers for the other categories. An entry that is not zero is owned.
struct OwnershipTable {
    std::string section;
    int rows = 0, cols = 0;
    std::vector<double> cells;

    double at(int row, int col) const {
        if (row < 1 || row > rows || col < 1 || col > cols) return 0;
        return cells[size_t((row - 1) * cols + (col - 1))];
    }
    bool owned(int row, int col) const { return at(row, col) != 0; }
    // The key of an entry: "A1B3" in two-dimensional tables, "A4" in single rows.
    std::string key(int row, int col) const;
};

void init_hijab(Game& game, OwnershipTable& table);
void init_abaya(Game& game, OwnershipTable& table);
void init_background(Game& game, OwnershipTable& table);
void init_bag(Game& game, OwnershipTable& table);
void init_glass(Game& game, OwnershipTable& table);
void init_shoes(Game& game, OwnershipTable& table);

}  // namespace sw
