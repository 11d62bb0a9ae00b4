// Which priced items the player has bought, read from the ownership sections of
// gamedata.ini by the item room that shows them.
#pragma once
#include <vector>

#include "categories.h"

namespace sw {

class Game;

// Rows and columns are 1-based: style and variant for hijabs and abayas, a single
// row of item numbers for the other categories. An entry that is not zero is owned.
struct OwnershipTable {
    Category category = Category::Hijab;
    int rows = 0, cols = 0;
    std::vector<double> cells;
    // False when the save file is there but could not be read: then no entry can be
    // told from one never bought, and nothing priced may be sold.
    bool known = true;

    double at(int row, int col) const {
        if (row < 1 || row > rows || col < 1 || col > cols) return 0;
        return cells[size_t((row - 1) * cols + (col - 1))];
    }
    bool owned(int row, int col) const { return at(row, col) != 0; }
};

// Reads a category's whole ownership section (rows outermost, then columns, each
// ascending) into the table of the item room that shows it.
void init_ownership(Game& game, Category category, OwnershipTable& table);

}  // namespace sw
