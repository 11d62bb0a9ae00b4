// The command line, the state dump's JSON, where the game finds its art and sounds,
// and the size of the first window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/sdl/scale.h"
#include "platform/sdl/window.h"
#include "runner/cli.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// A status of -1 means the line was good and the game should go on to run; 0 and 2 mean it is
// done, with its text in out or err.
struct Parsed {
    int status;
    CommandLine cl;
    std::string out, err;
};

// Takes its own copy of the arguments so that it can put the program name in front. That happens
// before any c_str() is taken, because an insert may move the strings and leave the pointers
// dangling.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "silkward");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    p.status = parse_command_line(int(argv.size()), argv.data(), p.cl, p.out, p.err);
    return p;
}

TEST(CommandLine, EveryBadFlagOrValueIsOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Some values are well formed but impossible, such as 30 February; others are numbers in a
    // form that is not taken, such as 0x10. Density accepts 1 and 3 but neither 0 nor 4. The last
    // row has a good flag followed by a stray word, and the message must name the word.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--frames", ""}, "--frames"},
        {{"--frames"}, "--frames needs a value"},
        {{"--seed", "x"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--clock", "tomorrow"}, "--clock"},
        {{"--clock", "2026-02-30 10:00:00"}, "--clock"},
        {{"--network", "sideways"}, "--network"},
        {{"--density", "4"}, "--density"},
        {{"--density", "1.5"}, "--density"},
        {{"--density", "0"}, "--density"},
        {{"--data", ""}, "--data"},
        {{"--bogus"}, "--bogus"},
        {{"--headless", "stray"}, "stray"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        // A flag that lacks its value has no args[1] to show.
        const std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(p.status, 2) << what << " was taken";
        EXPECT_TRUE(p.out.empty()) << what;
        // An empty err would slip through the one-line check below, where npos equals size() - 1.
        ASSERT_FALSE(p.err.empty()) << what;
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << "one line: " << p.err;
        EXPECT_EQ(p.err.rfind("silkward: ", 0), 0u) << p.err;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }
}

TEST(CommandLine, GoodValuesAreTakenExactly) {
    TempDir dir;
    dir.write("s.txt", "wait 1\n");
    // Not a real art pack, and the sound folder below is empty: the parser accepts both, so what
    // they contain is judged later, by the run and by check_sounds.
    dir.write("a.pak", "art");
    std::filesystem::create_directory(dir.file("snd"));
    const Parsed p = parse({"--headless", "--frames", "600", "--seed", "18446744073709551615", "--clock",
                            "2026-12-23 10:00:00", "--network", "off", "--data", "d", "--pictures", "p", "--script",
                            dir.file("s.txt"), "--shot", "o.png", "--dump", "o.json", "--pack", dir.file("a.pak"),
                            "--sounds", dir.file("snd")});
    ASSERT_EQ(p.status, -1) << p.err;
    EXPECT_TRUE(p.cl.headless);
    EXPECT_EQ(p.cl.run.frames, 600);
    // The largest 64-bit value. A parser that went through a double would round it up to 2^64, and
    // a signed one could not hold it.
    EXPECT_EQ(p.cl.run.session.seed, 18446744073709551615ull);
    EXPECT_EQ(p.cl.run.session.clock, make_local(2026, 12, 23, 10, 0, 0));
    EXPECT_FALSE(p.cl.run.session.network);
    EXPECT_EQ(p.cl.run.session.data_dir, "d");
    EXPECT_EQ(p.cl.run.session.pictures_dir, "p");
    EXPECT_EQ(p.cl.run.script, dir.file("s.txt"));
    EXPECT_EQ(p.cl.run.shot, "o.png");
    EXPECT_EQ(p.cl.run.dump, "o.json");
    EXPECT_EQ(p.cl.run.session.pack_path, dir.file("a.pak"));
    EXPECT_EQ(p.cl.run.session.sounds_dir, dir.file("snd"));
    EXPECT_EQ(p.cl.run.session.density, 1) << "1x unless asked";
    EXPECT_EQ(parse({"--density", "3"}).cl.run.session.density, 3);
    // A plus sign is taken although a minus is refused.
    EXPECT_EQ(parse({"--frames", "+5"}).cl.run.frames, 5);
    EXPECT_EQ(parse({"--frames", "010"}).cl.run.frames, 10) << "decimal, never octal";
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
    const Parsed help = parse({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("--contact-sheet"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.status, 0);
    // Matches at position 0 only, so nothing may be printed before the name.
    EXPECT_EQ(version.out.rfind("silkward (Silkward Studio) ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("art:    " + default_pack_path()), std::string::npos) << version.out;
    EXPECT_NE(version.out.find("sounds: " + default_sounds_dir()), std::string::npos) << version.out;
}

TEST(StateDump, EveryStringIsEscapedAndTheDumpIsJson) {
    GameFixture f;
    Session& s = f.start();
    // One string with each kind of trouble: characters JSON must escape, a control character
    // without a short escape, and the byte 0xFF, which never occurs in valid UTF-8.
    s.state().reg_id = "quote \" backslash \\ newline \n tab \t bell \x07 and \xff not UTF-8";
    s.host().platform().calls->add("links.open https://example.com/?q=\"x\"");
    s.step(3);
    // parse() throws on malformed JSON, so a single missed escape fails the test here.
    const auto j = nlohmann::json::parse(s.dump_json());
    EXPECT_EQ(j["frame"], 3);
    EXPECT_EQ(j["room"], "room_start");
    const std::string kept = "quote \" backslash \\ newline \n tab \t bell \x07 and ";
    // EF BF BD is U+FFFD in UTF-8. Only the bad byte is replaced; the text on both sides of it
    // survives.
    EXPECT_EQ(j["globals"]["reg_id"].get<std::string>(), kept + "\xEF\xBF\xBD not UTF-8")
        << "a byte that is not UTF-8 becomes the replacement character";
    // The parser takes 0.0 for a floating-point number, so this holds only if the dump writes 0.
    EXPECT_TRUE(j["globals"]["coin"].is_number_integer()) << "whole numbers stay whole";
    bool found = false;
    for (const auto& line : j["platform"]) found |= line == "links.open https://example.com/?q=\"x\"";
    EXPECT_TRUE(found);
}

TEST(GameData, TheSoundFolderMustHoldEverySoundAsAnOpusOrWavFile) {
    TempDir dir;
    std::string why;
    EXPECT_FALSE(check_sounds(dir.file("none"), why));
    EXPECT_NE(why.find("is missing"), std::string::npos) << why;
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end. These 16 bytes carry no audio, so the check goes by the header.
    for (const char* name : kSoundNames) dir.write(std::string(name) + ".wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    EXPECT_TRUE(check_sounds(dir.path(), why)) << why;
    // Replaces one good file with a web page under a sound's name: having the right name is not
    // enough.
    dir.write("snd_coin.wav", "<html>not a sound</html>");
    EXPECT_FALSE(check_sounds(dir.path(), why));
    EXPECT_NE(why.find("snd_coin.wav is not a WAV file"), std::string::npos) << why;
    std::filesystem::remove(dir.file("snd_coin.wav"));
    EXPECT_FALSE(check_sounds(dir.path(), why));
    EXPECT_NE(why.find("snd_coin.wav is missing"), std::string::npos) << why;

    // Six bytes with an explicit length, again because of the zero. Filling up to 28 puts what
    // follows where the first packet of an Ogg page starts: after a 27-byte header and one segment
    // entry.
    std::string ogg_page("OggS\0\2", 6);
    ogg_page.resize(28, '\0');
    dir.write("snd_coin.opus", ogg_page + "OpusHead\1\2");
    // snd_coin.wav was removed above, so the Opus file alone has to satisfy the check.
    EXPECT_TRUE(check_sounds(dir.path(), why)) << "an Opus file stands for the WAV: " << why;
    // The same Ogg page with another codec's mark at byte 28: the container alone does not make it
    // Opus.
    dir.write("snd_coin.opus", ogg_page + "vorbis..");
    EXPECT_FALSE(check_sounds(dir.path(), why));
    EXPECT_NE(why.find("snd_coin.opus is not an Opus file"), std::string::npos) << why;
    std::filesystem::remove(dir.file("snd_card.wav"));
    std::filesystem::create_directory(dir.file("snd_card.wav"));
    // Restores the good snd_coin.opus, so the folder named snd_card.wav is the only thing left to
    // complain about.
    dir.write("snd_coin.opus", ogg_page + "OpusHead\1\2");
    EXPECT_FALSE(check_sounds(dir.path(), why)) << "a folder is no sound";
    EXPECT_NE(why.find("snd_card.wav is missing"), std::string::npos) << why;

    EXPECT_TRUE(check_sounds(default_sounds_dir(), why)) << "the build's own sounds: " << why;
    EXPECT_TRUE(std::filesystem::is_regular_file(default_sounds_dir() + "/snd_music0.opus"))
        << "the build plays its music compressed";
}

TEST(GameData, AMissingOrDamagedArtPackIsRefusedNotPlayedAsText) {
    TempDir dir;
    dir.write("broken.pak", "this is no art pack");
    // A file that is absent and one that is present but unreadable as art must end in the same
    // message.
    for (const std::string& pack : {dir.file("missing.pak"), dir.file("broken.pak")}) {
        HeadlessOptions o;
        o.session.data_dir = dir.file("data");
        o.session.pictures_dir = dir.file("pictures");
        o.session.pack_path = pack;
        // Frames and a screenshot are requested so that a run which started anyway would leave a
        // picture behind for the last check to find.
        o.frames = 5;
        o.shot = dir.file("shot.png");
        testing::internal::CaptureStderr();
        // Status 1 is a run that could not start; a bad script line or flag gives 2.
        EXPECT_EQ(run_headless(o), 1) << pack;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("silkward: the art pack " + pack + " is missing or damaged"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(o.shot)) << "no game of text alone";
    }
}

TEST(FirstWindow, FitsTheUsableAreaInTheGamesShape) {
    struct Case {
        ScreenRect usable;
        int w, h;
    };
    // Height first: 768 * 0.85 = 652.8 is cut to 652, then 652 * 0.6 = 391.2 gives a width of 391.
    // On 1080 rows the height is 918 and the width 550.8, rounded to 551. On the 500 x 1000
    // display 850 rows would need 510 columns, more than 90 % of the width, so the width decides:
    // 450, and 450 / 0.6 = 750.
    const Case cases[] = {
        {{0, 0, 1366, 768}, 391, 652},        // the laptop screen: 85 % of the height
        {{0, 0, 1366, 740}, 377, 629},        // the same with a panel
        {{0, 0, 1920, 1080}, 551, 918},       // larger than the game's own size
        {{1920, 0, 1280, 1024}, 522, 870},    // a second display to the right
        {{0, 0, 800, 600}, 306, 510},
        {{0, 0, 1080, 1920}, 972, 1620},      // a portrait display: 90 % of the width
        {{0, 0, 3840, 2160}, 1102, 1836},     // a 4K monitor, scaled by two or not
        {{0, 0, 500, 1000}, 450, 750},        // narrow: 90 % of the width
    };
    for (const Case& c : cases) {
        // The empty placement stands for no remembered window.
        const WindowPlacement p = fit_window(c.usable, {});
        EXPECT_EQ(p.w, c.w) << c.usable.w << "x" << c.usable.h;
        EXPECT_EQ(p.h, c.h) << c.usable.w << "x" << c.usable.h;
        EXPECT_LE(p.h + kFrameAllowance, c.usable.h) << "room for the title bar";
        // The 600-row display is the tightest: (600 - 510) / 2 = 45.
        EXPECT_GE((c.usable.h - p.h) / 2, 40) << "a title bar above or at the place still fits";
        EXPECT_NEAR(double(p.w) / p.h, 0.6, 0.003);
        // Compared with the display's own origin, not 0: the second display starts at x = 1920.
        EXPECT_GE(p.x, c.usable.x);
        EXPECT_GE(p.y, c.usable.y);
        EXPECT_LE(p.x + p.w, c.usable.x + c.usable.w);
        EXPECT_LE(p.y + p.h, c.usable.y + c.usable.h);
    }
}

TEST(FirstWindow, ARememberedWindowIsKeptShrunkOrBroughtBackOnScreen) {
    // 600 x 700 is far from the game's 0.6 shape, which shows that a remembered window that fits
    // keeps the shape the player gave it.
    WindowPlacement kept{100, 50, 600, 700, true, true};
    WindowPlacement p = fit_window({0, 0, 1920, 1080}, kept);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    EXPECT_EQ(p.w, 600);
    EXPECT_EQ(p.h, 700);
    EXPECT_TRUE(p.fullscreen);
    // From a larger display: the same shape, smaller.
    p = fit_window({0, 0, 1366, 768}, {0, 0, 960, 1600, true, false});
    EXPECT_LE(p.h + kFrameAllowance, 768) << "with its title bar";
    // A window that filled the height now leaves room for its title bar.
    p = fit_window({0, 0, 1366, 768}, {10, 0, 461, 768, true, false});
    // 461 x 768 fits the display exactly but leaves nothing for the frame, so it has to shrink,
    // and both sides shrink together.
    EXPECT_LE(p.h + kFrameAllowance, 768);
    EXPECT_NEAR(double(p.w) / p.h, 0.6, 0.01);
    EXPECT_NEAR(double(p.w) / p.h, 0.6, 0.01);
    // On a display since unplugged: centred on this one.
    p = fit_window({0, 0, 1366, 768}, {3000, 100, 400, 600, true, false});
    // x = 3000 lies beyond this display's 1366 columns. The size fits and is kept; only the place
    // changes, to (483, 84).
    EXPECT_EQ(p.x, (1366 - 400) / 2);
    EXPECT_EQ(p.y, (768 - 600) / 2);
}

TEST(WindowScaling, AnOneToOneCopyIsExactAndAFlatColourStaysFlat) {
    Pixmap src(480, 800);
    // The multiplication comes first, then the shift, then the OR: a scrambled value in the low 24
    // bits under an opaque alpha. Neighbouring pixels hardly resemble each other, so a copy that
    // was off by one or blended would show.
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 480; ++x) src.row(y)[x] = 0xFF000000u | std::uint32_t(x * 7 + y * 13) * 2654435761u >> 8;
    Scaler s;
    std::vector<std::uint32_t> out(480 * 800);
    int a = 0, b = 0;
    // The source rows 0 to 799 count both ends, and so do a and b, which receive the first and
    // last output rows redone.
    s.scale(src, 0, 799, out.data(), 480, 480, 800, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 799);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), src.px.begin())) << "the game's own size is copied exactly";

    Pixmap flat(480, 800, 0xFF3758CDu);
    // 415 x 691 is no whole fraction of 480 x 800, so source pixels get blended with uneven
    // weights. If these did not add up to one, or a channel were rounded down, the flat colour
    // would drift. The zero fill exposes pixels never written.
    std::vector<std::uint32_t> small(415 * 691, 0);
    s.scale(flat, 0, 799, small.data(), 415, 415, 691, a, b);
    for (std::uint32_t p : small) ASSERT_EQ(p, 0xFF3758CDu);
}

TEST(WindowScaling, AChangedBandRedoesTheRowsItReachesAndNoMore) {
    Pixmap src(480, 800, 0xFF000000u);
    Scaler s;
    std::vector<std::uint32_t> out(415 * 691, 0);
    int a = 0, b = 0;
    // Fills out with the picture before the change; the band call below repaints only some rows
    // and relies on the rest being there.
    s.scale(src, 0, 799, out.data(), 415, 415, 691, a, b);
    for (int x = 0; x < 480; ++x) src.row(400)[x] = 0xFFFFFFFFu;
    std::vector<std::uint32_t> full(415 * 691, 0);
    s.scale(src, 0, 799, full.data(), 415, 415, 691, a, b);
    // Comes after the full redraw because both calls overwrite a and b, and the limits below are
    // about this one. Source row 400 lands near 400 * 691 / 800 = 345.5, and 330 to 360 leaves
    // room for the rows its blending reaches.
    s.scale(src, 400, 400, out.data(), 415, 415, 691, a, b);
    EXPECT_GT(a, 330);
    EXPECT_LT(b, 360);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), full.begin())) << "the band alone gives the whole picture";
}

}  // namespace
}  // namespace sw::test
