// The headless runner: flags, script commands, screenshots and the state dump.
#include <SDL_image.h>

#include "runner/headless.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Saves and pictures go under the test's temporary folder, so no run sees another's files. dir has
// to outlive the run, because only its paths are kept here.
HeadlessOptions options(const TempDir& dir) {
    HeadlessOptions o;
    o.session.data_dir = dir.file("data");
    o.session.pictures_dir = dir.file("pictures");
    o.session.pack_path = SILKWARD_TEST_PACK;
    return o;
}

TEST(Headless, TenFramesGiveAScreenshotAndAStateDump) {
    TempDir dir;
    HeadlessOptions o = options(dir);
    o.frames = 10;
    o.shot = dir.file("out.png");
    o.dump = dir.file("state.json");
    ASSERT_EQ(run_headless(o), 0);
    SDL_Surface* png = IMG_Load(o.shot.c_str());
    // IMG_Load gives null on failure, so the test stops before reading the size.
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 480);
    EXPECT_EQ(png->h, 800);
    SDL_FreeSurface(png);
    const std::string json = dir.read("state.json");
    // Matched as plain text, so the dump's spacing counts as well: one space after each colon.
    for (const char* part : {"\"frame\": 10", "\"room\": \"room_start\"", "\"coin\": 0", "\"first\": 1",
                             "\"chr_hijabB\": 15", "\"type\": \"obj_logo\"", "\"type\": \"obj_control\"",
                             "\"sound\": \"snd_music0\""})
        EXPECT_NE(json.find(part), std::string::npos) << part;
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/gamedata.ini"))) << "a fresh start writes nothing";
}

TEST(Headless, ScriptsDriveInputQuestionsNotificationsAndTheNetwork) {
    TempDir dir;
    // The waits before the dump add up to 5 + 1 + 1 + 2 = 9 frames, so mid.json knows only the
    // first question and its no. The second back and its wait make 10, and the yes ends the game
    // on frame 11, with most of "wait 3" unused.
    dir.write("walk.txt",
              "# comments and blank lines are fine\n\n"
              "wait 5\nback   # ask to quit\nwait 1\nanswer no\nwait 1\n"
              "notify daily_reward\nnetwork off\nwait 2\n"
              "dump " + dir.file("mid.json") + "\n"
              "back\nwait 1\nanswer yes\nwait 3\n");
    HeadlessOptions o = options(dir);
    o.script = dir.file("walk.txt");
    o.dump = dir.file("end.json");
    o.frames = 500;
    ASSERT_EQ(run_headless(o), 0);
    const std::string mid = dir.read("mid.json"), end = dir.read("end.json");
    EXPECT_NE(mid.find("question.ask 1 Do you really want to quit?"), std::string::npos);
    EXPECT_NE(mid.find("question.answer 1 no"), std::string::npos);
    EXPECT_NE(end.find("\"ended\": true"), std::string::npos);
    EXPECT_NE(end.find("\"frame\": 11"), std::string::npos) << "a yes ends the run before --frames";
}

TEST(Headless, ABadScriptLineIsReportedWithItsLineNumber) {
    TempDir dir;
    for (const char* bad : {"wait\n", "press 10\n", "answer maybe\n", "network sideways\n", "jump 1 2\n"}) {
        dir.write("bad.txt", std::string("wait 1\n") + bad);
        HeadlessOptions o = options(dir);
        o.script = dir.file("bad.txt");
        // Capturing starts before the run and is read right after it, so err holds this script's
        // message alone.
        testing::internal::CaptureStderr();
        EXPECT_EQ(run_headless(o), 2) << bad;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("bad.txt:2:"), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace sw::test
