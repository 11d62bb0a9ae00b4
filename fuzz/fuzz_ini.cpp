// Any bytes at all as a save file. The reader must never crash or misbehave (the
// sanitizers watch), every value it hands the game must be a real number, and a file
// once rewritten must read back as itself: a rewrite neither loses nor invents a key.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/ini.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_ini: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sw::IniFile f;
    f.load(text);
    for (const char* key : {"coins", "first", "next_date", "skin", "hijabA", "backdrop"})
        check(std::isfinite(f.read("player", key, 7)), "a value that is not a real number");
    check(std::isfinite(f.read("hijab", "A1B3", 0)), "an ownership entry that is not a real number");

    const std::string once = f.text();
    sw::IniFile again;
    again.load(once);
    check(again.text() == once, "the rewritten file reads back differently");
    check(again.read("player", "coins", -7) == f.read("player", "coins", -7), "the balance changed in a rewrite");

    // The game's own writes on top of whatever was there.
    again.write("player", "coins", 5000);
    again.write("hijab", "A1B3", 1);
    again.remove("player", "first");
    const std::string twice = again.text();
    sw::IniFile third;
    third.load(twice);
    check(third.text() == twice, "a file with the game's writes reads back differently");
    check(third.read("player", "coins", 0) == 5000, "the balance written is not the balance read");
    check(third.read("hijab", "A1B3", 0) == 1, "a purchase written is not read back");
    check(third.read("player", "first", -1) == -1, "a deleted key came back");
    return 0;
}
