// The share text on a real X server's clipboard, pasted by another program (xclip) as
// UTF-8 and as Latin-1, and still there after the game has let go of it when a
// clipboard manager runs. scripts/test_desktop.sh runs these under Xvfb, with a
// stand-in clipboard manager (tests/desktop/clipboard_manager.py); without a display
// they are skipped.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/x11_clipboard.h"

namespace sw::test {
namespace {

// What another program pastes from the clipboard in the given form.
std::string paste(const std::string& target) {
    const std::string command = "timeout 5 xclip -o -selection clipboard -t '" + target + "' 2>/dev/null";
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return "(no xclip)";
    std::string out;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
    return out;
}

bool manager_runs() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const bool runs = XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD_MANAGER", False)) != None;
    XCloseDisplay(d);
    return runs;
}

const std::string kText = "Salaam! \xC3\xBC\xC3\xA9 \xE2\x9C\x93 https://example.com/game";
const std::string kLatin1 = "Salaam! \xFC\xE9 ? https://example.com/game";

TEST(X11Clipboard, OtherProgramsPasteTheTextAsUtf8AndAsString) {
    auto clipboard = desktop::X11Clipboard::open();
    if (!clipboard) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(clipboard->set_text(kText));
    EXPECT_EQ(paste("UTF8_STRING"), kText);
    EXPECT_EQ(paste("STRING"), kLatin1) << "Latin-1, with a ? for what it has not";
    EXPECT_EQ(paste("text/plain;charset=utf-8"), kText);
    const std::string targets = paste("TARGETS");
    for (const char* t : {"UTF8_STRING", "STRING", "TARGETS"}) EXPECT_NE(targets.find(t), std::string::npos) << targets;
    ASSERT_TRUE(clipboard->set_text("A second share"));
    EXPECT_EQ(paste("UTF8_STRING"), "A second share") << "a new share replaces the old text";
}

TEST(X11Clipboard, TheTextOutlivesTheGameWhereAClipboardManagerRuns) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    if (!manager_runs()) GTEST_SKIP() << "no clipboard manager";
    {
        auto clipboard = desktop::X11Clipboard::open();
        ASSERT_TRUE(clipboard);
        ASSERT_TRUE(clipboard->set_text(kText));
    }
    EXPECT_EQ(paste("UTF8_STRING"), kText) << "the manager has it now";
    EXPECT_EQ(paste("STRING"), kLatin1);
}

}  // namespace
}  // namespace sw::test
