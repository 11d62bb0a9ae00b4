// INI storage: exact round trips, atomic replacement that survives a full disk and
// planted links, and forgiving reads.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "platform/ini.h"
#include "state/faults.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(IniStorage, EveryNumberReadsBackExactly) {
    TempDir dir;
    // 0.1 and 1.0 / 3.0 have no exact binary form, so they come back equal only if enough digits
    // are written. 1e300 and 5e-324, the smallest positive double, stretch the exponent both ways.
    const double values[] = {0, 1, -1, 16777215, 13471287, 37.25, 0.1, 1.0 / 3.0, 1782900000.123456,
                             -0.0, 1e300, 5e-324, 123456789012345678.0};
    IniFile w;
    w.open(dir.file("a.ini"));
    for (size_t i = 0; i < std::size(values); ++i) w.write("s", "k" + std::to_string(i), values[i]);
    // Closing is what writes the file, and the second object below can get its values only from
    // there.
    ASSERT_TRUE(w.close());
    IniFile r;
    r.open(dir.file("a.ini"));
    // The default of 99 is not among the values, so a key that was lost cannot pass for one that
    // was read.
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(r.read("s", "k" + std::to_string(i), 99), values[i]);
    EXPECT_EQ(IniFile::format(16777215), "16777215") << "whole numbers are written without a fraction";
}

TEST(IniStorage, BadInputReadsAsTheDefaultAndKeepsTheRest) {
    TempDir dir;
    // Each bad line is damaged in its own way: no equals sign, a word, nan or inf for a number, a
    // doubled sign, control bytes, no key, an unclosed header. The good lines among them must
    // still be read.
    dir.write("a.ini",
              "garbage line\n[player]\ncoins=1200\nfirst=abc\nskin=nan\nhijabA=inf\nbad==3\n"
              "\x01\x02\x03\n[hijab]\r\nA1B3 = 1 \r\nA1B4=\"1\"\n=5\n[empty\nnext_date=12x\n");
    IniFile f;
    f.open(dir.file("a.ini"));
    EXPECT_EQ(f.read("player", "coins", 0), 1200);
    EXPECT_EQ(f.read("player", "first", 1), 1);
    // C number parsing accepts "nan" and "inf", but a coin count or a date could not be reckoned
    // with them, so they count as unreadable and give the default.
    EXPECT_EQ(f.read("player", "skin", 0), 0);
    EXPECT_EQ(f.read("player", "hijabA", 0), 0);
    EXPECT_EQ(f.read("hijab", "A1B3", 0), 1) << "spaces and CR line ends are fine";
    // Quotes around a number are taken off before it is read.
    EXPECT_EQ(f.read("hijab", "A1B4", 0), 1);
    EXPECT_EQ(f.read("hijab", "missing", 7), 7);
    EXPECT_EQ(f.read("nosection", "coins", 5), 5);
    // A write after reading a damaged file must save the change without losing the good keys
    // beside it.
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
    // Only a read was made, so closing has nothing to save and must not leave an empty file
    // behind.
    f.close();
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.ini"))) << "reading creates no file";
    std::string binary(4096, '\0');
    // 37 is odd, so i * 37 runs through all 256 byte values before repeating; the text therefore
    // holds NUL bytes, line ends and brackets in a jumble.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = char(i * 37);
    dir.write("bin.ini", binary);
    // The same object is opened again after its close, on another file.
    f.open(dir.file("bin.ini"));
    EXPECT_EQ(f.read("player", "coins", 3), 3);
    f.close();
}

TEST(IniStorage, AFileFarLargerThanAnySaveIsReadOnlyUpToTheLimit) {
    TempDir dir;
    std::string text = "[player]\ncoins=77\n";
    // These lines hold no equals sign, so they add no keys but bring the file to nearly 7 MB,
    // pushing the last key past the limit.
    for (int i = 0; i < 200000; ++i) text += "noise" + std::to_string(i) + " without an equals sign\n";
    text += "first=0\n";
    dir.write("big.ini", text);
    IniFile f;
    EXPECT_TRUE(f.open(dir.file("big.ini")));
    EXPECT_EQ(f.found(), IniFile::Found::Damaged);
    EXPECT_EQ(f.read("player", "coins", 0), 77);
    // The file says 0 here, so reading the default, 1, proves that the line was never reached.
    EXPECT_EQ(f.read("player", "first", 1), 1) << "a key past the limit is not read";

    // Two gigabytes (a sparse file: it takes no room) are never read whole.
    dir.write("huge.ini", "[player]\ncoins=5000\n");
    // off_t is applied before the shift because 2 << 30 does not fit in a 32-bit int. Lengthening
    // the file this way fills it with zero bytes, so the key at the front can still be read.
    ASSERT_EQ(truncate(dir.file("huge.ini").c_str(), off_t(2) << 30), 0);
    IniFile g;
    EXPECT_TRUE(g.open(dir.file("huge.ini")));
    EXPECT_EQ(g.found(), IniFile::Found::Damaged);
    EXPECT_EQ(g.read("player", "coins", 0), 5000);
}

TEST(IniStorage, AFailedWriteLeavesTheOldFileWhole) {
    TempDir dir;
    IniFile f;
    f.open(dir.file("a.ini"));
    f.write("player", "coins", 500);
    ASSERT_TRUE(f.close());
    IniFile g;
    g.open(dir.file("a.ini"));
    g.write("player", "coins", 0);
    // The padding makes the new text far longer than the 64 given to DiskFull below, so the write
    // has to break off partway.
    for (int i = 0; i < 50; ++i) g.write("padding", "k" + std::to_string(i), i);
    {
        // The fault is kept to this block, so the checks after it run with the disk working again.
        DiskFull full(64);  // the new file is longer than the disk has room for
        EXPECT_FALSE(g.close());
    }
    EXPECT_NE(g.error().find("cannot write"), std::string::npos) << g.error();
    // The old 500 must stand, byte for byte: neither the new 0 nor a half-written file may show.
    EXPECT_EQ(dir.read("a.ini"), "[player]\ncoins=500\n");
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"a.ini"}) << "no temporary file is left behind";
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
    // The file held first=0, so getting the default, 1, shows that the key is gone and was not
    // merely set to nothing.
    EXPECT_EQ(g.read("player", "first", 1), 1);
    EXPECT_EQ(g.read("player", "coins", 0), 10);
}

TEST(IniStorage, ARewriteKeepsEveryKeyOnceInACleanForm) {
    struct Case {
        const char* name;
        std::string text;
        std::string rewritten;  // after writing player.first = 0
    };
    // The expected texts share a few rules: a key keeps its first place and takes its last value,
    // a new key goes to the end of its section, and keys without a section come first with no
    // header. In the merged case coins, first and skin end up under one [player], with first
    // changed from 1 to 0 where it stood. The NUL case gives its length because the byte would
    // otherwise end the string.
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[player]\ncoins=5000\n", "[player]\ncoins=5000\nfirst=0\n"},
        {"CR line ends", "[player]\r\ncoins=5000\r\n[hijab]\r\nA1B3=1\r\n", "[player]\ncoins=5000\nfirst=0\n[hijab]\nA1B3=1\n"},
        {"keys before any section", "stray=7\n[player]\ncoins=5000\n", "stray=7\n[player]\ncoins=5000\nfirst=0\n"},
        {"mark, then keys before any section", "\xEF\xBB\xBFstray=7\r\n", "stray=7\n[player]\nfirst=0\n"},
        {"the same key twice: the last counts", "[player]\ncoins=1\ncoins=5000\n", "[player]\ncoins=5000\nfirst=0\n"},
        {"a section twice: merged", "[player]\ncoins=5000\n[hijab]\nA1B3=1\n[player]\nfirst=1\nskin=4\n",
         "[player]\ncoins=5000\nfirst=0\nskin=4\n[hijab]\nA1B3=1\n"},
        {"a nameless header later on", "[player]\ncoins=5000\n[]\nloose=1\n", "loose=1\n[player]\ncoins=5000\nfirst=0\n"},
        {"a line with a NUL byte is dropped", std::string("[player]\ncoins=5000\nfir\0st=9\n", 28),
         "[player]\ncoins=5000\nfirst=0\n"},
    };
    for (const Case& c : cases) {
        // All cases share the same checks, so the name is attached to any failure.
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.ini", c.text);
        IniFile f;
        ASSERT_TRUE(f.open(dir.file("a.ini")));
        // One case has no coins line at all and must read as the default, 0.
        EXPECT_EQ(f.read("player", "coins", 0), c.text.find("coins=5000") != std::string::npos ? 5000 : 0);
        f.write("player", "first", 0);
        ASSERT_TRUE(f.close());
        EXPECT_EQ(dir.read("a.ini"), c.rewritten);
        IniFile again;
        again.open(dir.file("a.ini"));
        EXPECT_EQ(again.text(), c.rewritten) << "the clean form reads back as itself";
    }
}

TEST(IniStorage, PlantedLinksAreNeverFollowed) {
    TempDir dir;
    dir.write("precious.txt", "the player's other file");
    dir.write("elsewhere.ini", "[player]\ncoins=77\n");
    // The links sit on names a temporary file might get. A write going through either of them
    // would end up in precious.txt.
    std::filesystem::create_symlink(dir.file("precious.txt"), dir.file("a.ini.tmp"));
    std::filesystem::create_symlink(dir.file("precious.txt"), dir.file("a.ini.tmp-1-AAAAAA"));
    // Several rounds give the writer repeated chances to meet a link; the last one writes 4 + 1,
    // hence coins=5 below.
    for (int i = 0; i < 5; ++i) {
        IniFile f;
        f.open(dir.file("a.ini"));
        f.write("player", "coins", i + 1);
        ASSERT_TRUE(f.close()) << f.error();
    }
    EXPECT_EQ(dir.read("precious.txt"), "the player's other file");
    EXPECT_EQ(dir.read("a.ini"), "[player]\ncoins=5\n");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("a.ini")));

    // The file itself a link: it is read through, and the write replaces the link, not its target.
    std::filesystem::remove(dir.file("a.ini"));
    std::filesystem::create_symlink(dir.file("elsewhere.ini"), dir.file("a.ini"));
    IniFile f;
    f.open(dir.file("a.ini"));
    EXPECT_EQ(f.read("player", "coins", 0), 77);
    f.write("player", "coins", 78);
    ASSERT_TRUE(f.close());
    EXPECT_EQ(dir.read("elsewhere.ini"), "[player]\ncoins=77\n");
    EXPECT_EQ(dir.read("a.ini"), "[player]\ncoins=78\n");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.file("a.ini")));
}

TEST(IniStorage, TheNextWriteClearsWhatAKilledWriterLeftAndNothingElse) {
    TempDir dir;
    const pid_t gone = fork();
    // The child leaves by _exit, so it does not run the parent's exit handlers or flush its
    // buffered output a second time.
    if (gone == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process id; only after this does the
    // number stand for a writer that is gone.
    waitpid(gone, nullptr, 0);
    // A temporary name is made of the file's own name, ".tmp-", the writer's process id and six
    // further characters. The id tells a leftover from a file still being written.
    const std::string dead = "a.ini.tmp-" + std::to_string(gone) + "-Xy12zW";
    const std::string busy = "a.ini.tmp-" + std::to_string(getppid()) + "-Xy12zW";  // a live writer
    const std::string other = "b.ini.tmp-" + std::to_string(gone) + "-Xy12zW";    // another file's
    for (const auto& name : {dead, busy, other}) dir.write(name, "[player]\ncoi");
    IniFile f;
    f.open(dir.file("a.ini"));
    f.write("player", "coins", 1);
    ASSERT_TRUE(f.close());
    // Only the dead writer's file has gone. The parent process is alive, so its file is left
    // alone, and so is the one belonging to b.ini.
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"a.ini", busy, other}));
}

TEST(IniStorage, AWriterThatFailsIsReportedAndTheOldFileStays) {
    TempDir dir;
    dir.write("gamedata.ini", "[player]\ncoins=900\n");
    IniStorage storage(dir.path());
    int calls = 0;
    // This takes the place of the usual write to disk. Returning false makes close fail, and the
    // text put into error is what the file then reports.
    storage.set_writer([&](const std::string&, const std::string&, std::string* error) {
        ++calls;
        *error = "no space left on the card";
        return false;
    });
    IniFile f = storage.open("gamedata.ini");
    EXPECT_EQ(f.read("player", "coins", 0), 900);
    f.write("player", "coins", 100);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(f.error(), "no space left on the card");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dir.read("gamedata.ini"), "[player]\ncoins=900\n");
    IniFile unchanged = storage.open("gamedata.ini");
    EXPECT_TRUE(unchanged.close()) << "nothing to write, so the writer is not asked";
    EXPECT_EQ(calls, 1);
    // An empty function brings back the ordinary writing, as the changed file shows below.
    storage.set_writer({});
    IniFile g = storage.open("gamedata.ini");
    g.write("player", "coins", 100);
    EXPECT_TRUE(g.close());
    EXPECT_EQ(dir.read("gamedata.ini"), "[player]\ncoins=100\n");
}

TEST(IniStorage, AFileThatIsThereButCannotBeReadIsNeverReplaced) {
    TempDir dir;
    dir.write("a.ini/inside", "whatever stands there");  // a folder where the file should be
    IniFile f;
    // Unlike a missing file, which opens as empty and may be created, this one fails to open, and
    // close then refuses to write. Treating it as empty would let a save replace contents that
    // were never read.
    EXPECT_FALSE(f.open(dir.file("a.ini")));
    EXPECT_EQ(f.read("player", "coins", 5), 5);
    f.write("player", "coins", 0);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(dir.read("a.ini/inside"), "whatever stands there");
}

TEST(IniStorage, PlacingAFileNeverReplacesOneThatIsThere) {
    TempDir dir;
    dir.write("new.png", "new picture");
    dir.write("old.png", "old picture");
    // The link's target does not exist, so a check that follows links would call this name free.
    std::filesystem::create_symlink(dir.file("nowhere"), dir.file("dangling.png"));
    EXPECT_EQ(place_file(dir.file("new.png"), dir.file("old.png")), Placed::Taken);
    EXPECT_EQ(place_file(dir.file("new.png"), dir.file("dangling.png")), Placed::Taken) << "a link counts as taken";
    EXPECT_EQ(dir.read("old.png"), "old picture");
    EXPECT_EQ(dir.read("new.png"), "new picture") << "the file to place stays where it was";
    // Placing moves the file: the new name holds the picture and the old one is gone, as checked
    // below.
    EXPECT_EQ(place_file(dir.file("new.png"), dir.file("old-2.png")), Placed::Done);
    EXPECT_EQ(dir.read("old-2.png"), "new picture");
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.png")));
    std::string why;
    // A missing source is Failed and not Taken, since the target name is free; the reason goes
    // into the optional third argument.
    EXPECT_EQ(place_file(dir.file("gone.png"), dir.file("free.png"), &why), Placed::Failed);
    EXPECT_NE(why, "");

    const std::string tmp = make_temp_beside(dir.file("old.png"));
    ASSERT_NE(tmp, "");
    // Asking for the size works only if the file is there, so the call has already created it,
    // empty, and not just thought up a name.
    EXPECT_EQ(std::filesystem::file_size(tmp), 0u);
    // rfind with position 0 can match only at the very start, so this checks that the name begins
    // with the original file's name.
    EXPECT_EQ(std::filesystem::path(tmp).filename().string().rfind("old.png.tmp-", 0), 0u) << tmp;
}

}  // namespace
}  // namespace sw::test
