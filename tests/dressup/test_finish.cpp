// The finish screen: its timeline, saving and sharing the picture (never over an
// earlier one, and said to be saved only when it is, at 3x whatever the screen's
// density), reset, and storing the design.
#include <fstream>
#include <iterator>

#include "game/dressup/finish.h"
#include "state/faults.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Drives the finish room by taps and counted frames, then checks the outcome in the live objects
// and state, in the files on disk, and in the calls the scripted platform recorded. finish()
// starts the fixture's session and returns once the room is entered, so a save or option that must
// be in force is set on the fixture beforehand. Tests that use the save, share or reset tab first
// step 22 frames to let it become usable. The picture is made in the frames after the tap, so they
// step on again before looking for a dialog or a file.
Session& finish(GameFixture& g) {
    Session& s = g.start();
    EXPECT_TRUE(enter_from_hub(s, "obj_mbtn_confirm", "room_finish", 30));
    return s;
}

TEST(Finish, SavedDesignsAreNamedFromTheDateWithoutLeadingZeros) {
    EXPECT_EQ(design_file_name(make_local(2024, 3, 5, 7, 8, 9)), "/tallowfynch/SilkwardStudio/Design202435789.png");
    // Without padding, 1/11 and 11/1 both run together as 2024111, so the two days share one name.
    // The overwrite test further down relies on this clash.
    EXPECT_EQ(design_file_name(make_local(2024, 1, 11, 7, 8, 9)), design_file_name(make_local(2024, 11, 1, 7, 8, 9)));
}

TEST(Finish, TheBackKeyWaitsForTheLevelAndNothingIsSaved) {
    GameFixture g;
    Session& s = finish(g);
    // An edit held in memory only, so that there is something a wrongly storing back key would
    // write.
    s.state().outfit[Category::Hijab].a = 3;
    s.back();
    s.step(2);
    EXPECT_EQ(s.engine().room_name(), "room_finish");
    s.step(20);
    s.back();
    EXPECT_TRUE(s.run_until_room("room_dressup_main", 25));
    // This fixture wrote no save, so the file can only exist if leaving the room created it.
    EXPECT_FALSE(std::filesystem::exists(g.data() + "/gamedata.ini"));
}

TEST(Finish, AnEarlyConfirmTurnsTheLevelAroundAndStoresTheDesign) {
    GameFixture g;
    Session& s = finish(g);
    // 37.25 has an exact binary form, so the value read back from the file can be compared without
    // a tolerance.
    s.state().outfit.chr_skin = 37.25;
    s.step(11);  // enabled in the 11th frame, at level 55
    EXPECT_EQ(s.engine().first<obj_room_finish>()->effect, 55);
    ASSERT_TRUE(tap_on(s, "obj_confirm_finish"));
    s.step();
    EXPECT_EQ(s.engine().first<obj_room_finish>()->effect, 50) << "the level turns around at once";
    EXPECT_EQ(s.engine().first<obj_fbtn_save>()->enable, 0) << "the tabs were never enabled";
    // Leaving follows the level back down from where it turned, so the room changes sooner than it
    // would from a full level.
    ASSERT_TRUE(s.run_until_room("room_menu", 15));
    EXPECT_EQ(g.saved("player", "skin"), 37.25);
}

TEST(Finish, SavingWritesThePictureWithoutButtonsAndSaysSo) {
    GameFixture g(make_local(2026, 3, 5, 7, 8, 9));
    Session& s = finish(g);
    s.step(22);
    ASSERT_TRUE(tap_on(s, "obj_fbtn_save"));
    // One frame after the tap the buttons are hidden for the picture; two frames later the dialog
    // is up and they are visible again.
    s.step();
    EXPECT_FALSE(find(s, "obj_fbtn_save")->visible) << "hidden for the picture";
    s.step(2);
    ASSERT_NE(find(s, "obj_pause_save"), nullptr);
    std::vector<std::string> saved;
    // The iterator throws when the folder is missing, so this also needs the save to have created
    // it.
    for (const auto& f : std::filesystem::directory_iterator(g.pictures() + "/tallowfynch/SilkwardStudio"))
        saved.push_back(f.path().filename().string());
    ASSERT_EQ(saved.size(), 1u);
    // rfind with position 0 is a prefix test: 2026, 3, 5 and then the hour 7 must open the name,
    // and the later digits are left open.
    EXPECT_EQ(saved[0].rfind("Design2026357", 0), 0u) << saved[0];
    EXPECT_TRUE(s.scripted()->calls().contains("media.scan /tallowfynch/SilkwardStudio/" + saved[0]));
    EXPECT_TRUE(find(s, "obj_fbtn_save")->visible);
    ASSERT_TRUE(tap_on(s, "obj_pause_save_ok"));
    s.step(2);
    EXPECT_EQ(find(s, "obj_pause_save"), nullptr);
    EXPECT_EQ(find(s, "obj_fbtn_save")->active(), true);
}

TEST(Finish, NoCardMeansTheFailedDialog) {
    GameFixture g;
    // Removing the pictures folder before the session starts stands for a device without a card.
    std::filesystem::remove_all(g.pictures());
    Session& s = finish(g);
    s.step(22);
    ASSERT_TRUE(tap_on(s, "obj_fbtn_save"));
    s.step(3);
    EXPECT_NE(find(s, "obj_pause_save_fail"), nullptr);
    // A scan is only due for a picture that was written, so a failed save must not ask for one.
    EXPECT_FALSE(s.scripted()->calls().contains("media.scan"));
    s.back();
    s.step(2);
    EXPECT_EQ(find(s, "obj_pause_save_fail"), nullptr) << "the back key closes the dialog only";
    EXPECT_EQ(s.engine().room_name(), "room_finish");
}

TEST(Finish, SharingHandsThePictureAndTheStoreLinkToTheShareSheet) {
    GameFixture g;
    Session& s = finish(g);
    s.step(22);
    ASSERT_TRUE(tap_on(s, "obj_fbtn_share"));
    s.step(3);
    // The shared picture goes to the data folder under one fixed name, not among the dated
    // designs.
    EXPECT_TRUE(std::filesystem::exists(g.data() + "/myhijab.png"));
    // contains() accepts part of a recorded call, so the link is compared only as far as its
    // scheme.
    EXPECT_TRUE(s.scripted()->calls().contains("share.share Let's play and be a hijab and abaya designer! | https://"));
    EXPECT_TRUE(find(s, "obj_fbtn_share")->visible);
}

TEST(Finish, ResetPutsTheDefaultDesignInMemoryOnly) {
    GameFixture g;
    // Hijab and backdrop both differ from the defaults, so the reset shows in each of them.
    g.write_save("[player]\nhijabA=2\nhijabB=17\nbackdrop=3\n");
    Session& s = finish(g);
    s.step(22);
    ASSERT_TRUE(tap_on(s, "obj_fbtn_reset"));
    s.step(2);
    ASSERT_TRUE(tap_on(s, "obj_pause_reset_yes"));
    s.step(2);
    EXPECT_EQ(s.state().outfit[Category::Hijab].a, 0);
    EXPECT_EQ(s.state().outfit.backdrop, 1);
    EXPECT_EQ(s.engine().background(), s.engine().sprite("bg_backdrop_1")) << "shown at once";
    EXPECT_EQ(g.saved("player", "hijabA"), 2) << "the file keeps the last stored design";
}

// Saves once, as the player does: the save button, then OK on the dialog that follows.
// Returns the dialog that was shown.
std::string save_once(Session& s) {
    EXPECT_TRUE(tap_on(s, "obj_fbtn_save"));
    s.step(3);
    // The dialog has to be identified before OK is tapped, because the tap closes it. Both dialogs
    // have an OK button of the same name, and closing it frees the save tab for the next call.
    const std::string shown = find(s, "obj_pause_save") ? "saved" : find(s, "obj_pause_save_fail") ? "failed" : "none";
    EXPECT_TRUE(tap_on(s, "obj_pause_save_ok"));
    s.step(2);
    return shown;
}

TEST(Finish, ASaveNeverOverwritesAnEarlierPicture) {
    // 11 January and 1 November at 07:08:09 give the same name, as do two saves in one second.
    const double jan = make_local(2026, 1, 11, 7, 8, 9), nov = make_local(2026, 11, 1, 7, 8, 9);
    const std::string name = design_file_name(jan);
    ASSERT_EQ(name, design_file_name(nov));
    GameFixture g(jan);
    const std::string folder = g.pictures() + "/tallowfynch/SilkwardStudio";
    const std::string file = std::filesystem::path(name).filename().string();
    // The plain name is taken beforehand by a file of known text, so an overwrite would show when
    // it is read back.
    g.dir.write("pictures" + name, "a design saved earlier");
    Session& s = finish(g);
    s.step(22);
    // The three saves all arrive at the taken name and get the next free number: jan gives -2,
    // half a second later gives -3, and nov gives -4.
    for (double when : {jan, jan + 0.5, nov}) {
        s.scripted()->clock().set(when);
        EXPECT_EQ(save_once(s), "saved");
    }
    std::vector<std::string> expected = {
        file, std::filesystem::path(numbered_design_name(name, 2)).filename().string(),
        std::filesystem::path(numbered_design_name(name, 3)).filename().string(),
        std::filesystem::path(numbered_design_name(name, 4)).filename().string()};
    // A hyphen sorts before a full stop, so the numbered names come ahead of the plain one and the
    // list as written is not in order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(folder), expected) << "three new pictures and no temporary file";
    EXPECT_EQ(g.dir.read("pictures" + name), "a design saved earlier");
    for (int n = 2; n <= 4; ++n) {
        // These four bytes open every PNG file, so each numbered file is a picture and not just a
        // reserved name.
        EXPECT_EQ(g.dir.read("pictures" + numbered_design_name(name, n)).substr(0, 4), "\x89PNG");
        EXPECT_TRUE(s.scripted()->calls().contains("media.scan " + numbered_design_name(name, n)));
    }
    // Exactly one scan for each new picture, and none for the one that was there before.
    EXPECT_EQ(s.scripted()->calls().count("media.scan "), 3);
    EXPECT_EQ(numbered_design_name("/a/Design202435789.png", 12), "/a/Design202435789-12.png");
}

TEST(Finish, TheSavedDialogOnlyFollowsAPictureThatIsThere) {
    GameFixture g(make_local(2026, 3, 5, 7, 8, 9));
    Session& s = finish(g);
    s.step(22);
    const std::string folder = g.pictures() + "/tallowfynch/SilkwardStudio";
    {
        // The fault lasts as long as this object lives; the closing brace gives the disk its room
        // back for the next save.
        DiskFull full(1000);  // the card fills up part way through the picture
        EXPECT_EQ(save_once(s), "failed");
    }
    EXPECT_TRUE(files_in(folder).empty()) << "no half picture and no temporary file is left";
    EXPECT_FALSE(s.scripted()->calls().contains("media.scan"));
    EXPECT_EQ(save_once(s), "saved") << "with room on the card again";
    EXPECT_EQ(files_in(folder).size(), 1u);

    // The share picture keeps its one name, written anew each time.
    ASSERT_TRUE(tap_on(s, "obj_fbtn_share"));
    s.step(3);
    ASSERT_TRUE(tap_on(s, "obj_fbtn_share"));
    s.step(3);
    std::vector<std::string> pictures;
    // Other files may lie in the data folder, so only the PNG names are compared.
    for (const std::string& f : files_in(g.data()))
        if (f.find(".png") != std::string::npos) pictures.push_back(f);
    EXPECT_EQ(pictures, std::vector<std::string>{"myhijab.png"});
}

// The saved design's bytes, taken with the screen drawn at one density and designs
// saved at another.
std::string saved_design(int density, int save_density) {
    GameFixture g(make_local(2026, 3, 5, 7, 8, 9));
    // Both densities have to be set before finish() starts the session.
    g.options_density = density;
    g.options_save_density = save_density;
    Session& s = finish(g);
    s.step(22);
    EXPECT_TRUE(tap_on(s, "obj_fbtn_save"));
    s.step(3);
    for (const auto& f : std::filesystem::directory_iterator(g.pictures() + "/tallowfynch/SilkwardStudio")) {
        std::ifstream in(f.path(), std::ios::binary);
        // The folder holds the one design just saved, so the first entry is the answer. The empty
        // second iterator marks the end of the stream.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    ADD_FAILURE() << "no design saved";
    return {};
}

TEST(Finish, ADesignIsSavedAt3xWhateverTheScreenIsDrawnAt) {
    // A save density of 0 means no density of its own: the design then comes out at the screen's,
    // here 3x.
    const std::string from_3x = saved_design(3, 0);
    ASSERT_GT(from_3x.size(), 24u);
    // The PNG's header holds its width and height, big-endian, at bytes 16 to 23.
    auto word = [&](size_t at) {
        // Each byte passes through uint8_t first, since a signed char would spread its sign over
        // the upper bits. The width's last two bytes are 5 and 160, giving 5 * 256 + 160 = 1440.
        return (std::uint32_t(std::uint8_t(from_3x[at])) << 24) | (std::uint32_t(std::uint8_t(from_3x[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(from_3x[at + 2])) << 8) | std::uint8_t(from_3x[at + 3]);
    };
    EXPECT_EQ(word(16), 1440u);
    EXPECT_EQ(word(20), 2400u);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(saved_design(1, 3) == from_3x) << "a 1x screen saves the 3x design byte for byte";
    // A 1x picture has a ninth of the pixels, but PNG size does not follow the pixel count
    // exactly, so a third leaves a margin.
    EXPECT_LT(saved_design(1, 0).size(), from_3x.size() / 3) << "and without a save density, a 1x design";
}

}  // namespace
}  // namespace sw::test
