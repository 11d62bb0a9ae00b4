// Notices when the files in the game's data folder change. In a browser the folder
// lives in memory and is copied to IndexedDB by the page; after every frame that
// replaced a file (a purchase, a payout, a confirmed design), the page flushes the
// folder before the game may write again, so a tab closed right after a purchase
// keeps it.
#pragma once
#include <string>

namespace sw {

class StorageWatch {
public:
    explicit StorageWatch(std::string folder) : folder_(std::move(folder)) { signature_ = scan(); }
    // True once for every change since the last call.
    bool changed();

private:
    std::string scan() const;
    std::string folder_;
    std::string signature_;
};

}  // namespace sw
