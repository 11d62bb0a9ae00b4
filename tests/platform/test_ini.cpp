// INI storage: exact round trips, atomic replacement, and forgiving reads.
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "platform/ini.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(IniStorage, EveryNumberReadsBackExactly) {
    TempDir dir;
    const double values[] = {0, 1, -1, 16777215, 13471287, 37.25, 0.1, 1.0 / 3.0, 1782900000.123456,
                             -0.0, 1e300, 5e-324, 123456789012345678.0};
    IniFile w;
    w.open(dir.file("a.ini"));
    for (size_t i = 0; i < std::size(values); ++i) w.write("s", "k" + std::to_string(i), values[i]);
    ASSERT_TRUE(w.close());
    IniFile r;
    r.open(dir.file("a.ini"));
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(r.read("s", "k" + std::to_string(i), 99), values[i]);
    EXPECT_EQ(IniFile::format(16777215), "16777215") << "whole numbers are written without a fraction";
}

TEST(IniStorage, BadInputReadsAsTheDefaultAndKeepsTheRest) {
    TempDir dir;
    dir.write("a.ini",
              "garbage line\n[player]\ncoins=1200\nfirst=abc\nskin=nan\nhijabA=inf\nbad==3\n"
              "\x01\x02\x03\n[hijab]\r\nA1B3 = 1 \r\nA1B4=\"1\"\n=5\n[empty\nnext_date=12x\n");
    IniFile f;
    f.open(dir.file("a.ini"));
    EXPECT_EQ(f.read("player", "coins", 0), 1200);
    EXPECT_EQ(f.read("player", "first", 1), 1);
    EXPECT_EQ(f.read("player", "skin", 0), 0);
    EXPECT_EQ(f.read("player", "hijabA", 0), 0);
    EXPECT_EQ(f.read("hijab", "A1B3", 0), 1) << "spaces and CR line ends are fine";
    EXPECT_EQ(f.read("hijab", "A1B4", 0), 1);
    EXPECT_EQ(f.read("hijab", "missing", 7), 7);
    EXPECT_EQ(f.read("nosection", "coins", 5), 5);
    f.write("player", "coins", 900);
    ASSERT_TRUE(f.close());
    IniFile g;
    g.open(dir.file("a.ini"));
    EXPECT_EQ(g.read("player", "coins", 0), 900);
    EXPECT_EQ(g.read("hijab", "A1B3", 0), 1) << "keys that were there survive a write";
}

TEST(IniStorage, MissingOrBinaryFilesGiveDefaultsAndNothingIsWrittenWithoutAChange) {
    TempDir dir;
    IniFile f;
    f.open(dir.file("none.ini"));
    EXPECT_EQ(f.read("player", "first", 1), 1);
    f.close();
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.ini"))) << "reading creates no file";
    std::string binary(4096, '\0');
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = char(i * 37);
    dir.write("bin.ini", binary);
    f.open(dir.file("bin.ini"));
    EXPECT_EQ(f.read("player", "coins", 3), 3);
    f.close();
}

TEST(IniStorage, AHugeFileIsReadWithoutTrouble) {
    TempDir dir;
    std::string text = "[player]\n";
    for (int i = 0; i < 200000; ++i) text += "noise" + std::to_string(i) + " without an equals sign\n";
    text += "coins=77\n";
    dir.write("big.ini", text);
    IniFile f;
    f.open(dir.file("big.ini"));
    EXPECT_EQ(f.read("player", "coins", 0), 77);
}

TEST(IniStorage, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    IniFile f;
    f.open(dir.file("a.ini"));
    f.write("player", "coins", 500);
    ASSERT_TRUE(f.close());
    // The temporary file's name is taken by a folder, so the write cannot happen.
    std::filesystem::create_directory(dir.file("a.ini.tmp"));
    std::filesystem::create_directory(dir.file("a.ini.tmp/x"));
    IniFile g;
    g.open(dir.file("a.ini"));
    g.write("player", "coins", 0);
    EXPECT_FALSE(g.close());
    EXPECT_EQ(dir.read("a.ini"), "[player]\ncoins=500\n");
}

TEST(IniStorage, DeletedKeysReadAsDefault) {
    TempDir dir;
    dir.write("a.ini", "[player]\nfirst=0\ncoins=10\n");
    IniFile f;
    f.open(dir.file("a.ini"));
    f.remove("player", "first");
    f.close();
    IniFile g;
    g.open(dir.file("a.ini"));
    EXPECT_EQ(g.read("player", "first", 1), 1);
    EXPECT_EQ(g.read("player", "coins", 0), 10);
}

}  // namespace
}  // namespace sw::test
