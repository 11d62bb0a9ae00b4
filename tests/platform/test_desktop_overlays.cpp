// The desktop services drawn over the game: the yes/no question and the test ads,
// drawn with SDL's software renderer into a window-sized picture and answered with the
// events the window would pass on. Also the network check.
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>

#include "desktop_support.h"
#include "platform/desktop/ads.h"
#include "platform/desktop/network.h"
#include "platform/desktop/questions.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// A window-sized picture with a renderer on it, the game's frame painted mid grey.
struct Screen {
    int w, h;
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    // The software renderer paints straight into the surface's memory, which is what lets at()
    // read back the result without a window.
    explicit Screen(int w_ = 720, int h_ = 1280) : w(w_), h(h_) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Screen() {
        // The renderer goes before the surface it draws into.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Each channel is set to 200, the value the tests look for wherever no overlay should have
    // touched the game.
    void game_frame() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 200, 200, 200, 255);
        SDL_RenderClear(renderer);
    }
    // In ARGB8888, red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest byte, and
    // the casts cut off the rest: 0xFFC8C8C8 reads as 200, 200, 200. Alpha is not read but
    // reported as 255.
    SDL_Color at(int x, int y) const {
        const Uint32 p = static_cast<const Uint32*>(surface->pixels)[size_t(y) * (surface->pitch / 4) + size_t(x)];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255};
    }
};

// The event is zeroed first, so it carries no modifier keys and is not a repeat.
SDL_Event key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

// SDL_Event is a union: a motion event keeps its position in e.motion and a press or release in
// e.button, so the type decides which one is filled. Presses and releases are always the left
// button's.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Point centre(const SDL_Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The question object is handed the outbox, logs and kit, so they are declared, and therefore
// built, before it.
struct Asking {
    KeptLog log;
    CallLog calls;
    Answers answers;
    desktop::OverlayKit kit;
    DesktopQuestions questions{answers.outbox, log, calls, kit};
    Screen screen;
    // The game is repainted each time, as in a real frame; otherwise the dimming of one draw would
    // still be there under the next.
    void draw() {
        screen.game_frame();
        questions.draw(screen.renderer, screen.w, screen.h);
    }
    // Press and release land on the same point, because a press alone or a release elsewhere does
    // not answer.
    void click(SDL_Point p) {
        questions.handle(mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y));
        questions.handle(mouse(SDL_MOUSEBUTTONUP, p.x, p.y));
    }
};

TEST(DesktopQuestions, StackedQuestionsAreAnsweredNewestFirstEachWithItsOwnId) {
    Asking a;
    const int quit = a.questions.ask("Do you really want to quit?");
    const int rate = a.questions.ask("Love this game? Would you take a minute to rate us five stars?");
    EXPECT_NE(quit, -1);
    EXPECT_NE(rate, -1);
    EXPECT_NE(quit, rate);
    // Neither asking nor drawing may send an answer; the game hears one only through the outbox,
    // after the player has acted.
    a.draw();
    EXPECT_TRUE(a.answers.events.empty()) << "the answer comes later, never from ask";

    // Return means yes and goes to the question on top, the one asked last, so the rating's id has
    // to come back first.
    a.questions.handle(key(SDLK_RETURN));
    ASSERT_EQ(a.answers.events.size(), 1u);
    EXPECT_EQ(a.answers.events[0].kind, AsyncEvent::Kind::Question);
    EXPECT_EQ(a.answers.events[0].id, rate);
    EXPECT_TRUE(a.answers.events[0].yes);

    // The older question is on top now; its No button answers it.
    a.draw();
    // The layout is worked out from the text and the window size, so giving it the same two as the
    // open dialog finds the buttons where they were drawn.
    const auto l = a.questions.layout("Do you really want to quit?", a.screen.w, a.screen.h);
    a.click(centre(l.no));
    ASSERT_EQ(a.answers.events.size(), 2u);
    EXPECT_EQ(a.answers.events[1].id, quit);
    EXPECT_FALSE(a.answers.events[1].yes);
    EXPECT_TRUE(a.questions.open().empty());

    // The exact list shows the questions opened as quit, rate and closed as rate, quit, and that
    // drawing and layout add no calls of their own.
    const std::vector<std::string> expected = {
        "question.ask " + std::to_string(quit) + " Do you really want to quit?",
        "question.ask " + std::to_string(rate) + " Love this game? Would you take a minute to rate us five stars?",
        "question.answer " + std::to_string(rate) + " yes", "question.answer " + std::to_string(quit) + " no"};
    EXPECT_EQ(a.calls.lines(), expected);
}

TEST(DesktopQuestions, TheDialogDimsTheGameAndShowsItsButtonsOverIt) {
    Asking a;
    ASSERT_TRUE(a.kit.has_font());
    a.questions.ask("Would you share the fun with your friends?");
    a.draw();
    const auto l = a.questions.layout("Would you share the fun with your friends?", a.screen.w, a.screen.h);
    // The point lies in the window's corner, well outside the card, where only the veil can have
    // turned the game's 200 darker.
    EXPECT_LT(a.screen.at(5, 5).r, 150) << "the game is dimmed";
    EXPECT_GT(l.card.w, a.screen.w / 2);
    EXPECT_EQ(l.lines.size(), 2u) << "the text is wrapped inside the box";
    // Eight pixels in from the left edge at half height is bare card. The sum reaches 765 only
    // when all three channels are 255, so this asks for pure white.
    const SDL_Color card = a.screen.at(l.card.x + 8, l.card.y + l.card.h / 2);
    EXPECT_EQ(card.r + card.g + card.b, 3 * 255);
    // The sample is close to the button's left edge, to keep clear of its label.
    const SDL_Color yes = a.screen.at(l.yes.x + 4, l.yes.y + l.yes.h / 2);
    EXPECT_GT(yes.b, yes.r + 100) << "Yes is the accent button";
    // No stands to the left of Yes, and the two do not overlap.
    EXPECT_LT(l.no.x + l.no.w, l.yes.x);

    // Text is drawn: the rows of the message hold dark pixels.
    int dark = 0;
    // Only the first line's band is searched. Each comparison adds 0 or 1, so dark is a count of
    // pixels.
    for (int y = l.text_top; y < l.text_top + l.line_h; ++y)
        for (int x = l.card.x; x < l.card.x + l.card.w; ++x) dark += a.screen.at(x, y).r < 100;
    EXPECT_GT(dark, 50);

    // Escape answers no. The next draw must leave the corner at exactly 200, so nothing of the
    // veil may remain.
    a.questions.handle(key(SDLK_ESCAPE));
    a.draw();
    EXPECT_EQ(a.screen.at(5, 5).r, 200) << "answered: the game shows as it was";
    ASSERT_EQ(a.answers.events.size(), 1u);
    EXPECT_FALSE(a.answers.events[0].yes);
}

TEST(DesktopQuestions, WhileOpenItTakesThePointerAndKeysAndLetsThemGoOnceAnswered) {
    Asking a;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    // The same kinds of event are sent before and during a question. The result of handle tells
    // who gets the event: true means the dialog took it, false that it goes on to the game.
    const SDL_Event events[] = {mouse(SDL_MOUSEBUTTONDOWN, 3, 3), mouse(SDL_MOUSEBUTTONUP, 3, 3),
                                mouse(SDL_MOUSEMOTION, 50, 50), key(SDLK_a), key(SDLK_BACKSPACE), finger};
    for (const SDL_Event& e : events) EXPECT_FALSE(a.questions.handle(e)) << "no question: the game hears it";
    EXPECT_FALSE(a.questions.handle(resized));

    const int id = a.questions.ask("Do you really want to quit?");
    // The handler is given events without a window size; draw is what passes the size on, so the
    // dialog is drawn before it is clicked.
    a.draw();
    for (const SDL_Event& e : {mouse(SDL_MOUSEBUTTONDOWN, 3, 3), mouse(SDL_MOUSEBUTTONUP, 3, 3),
                               mouse(SDL_MOUSEMOTION, 50, 50), key(SDLK_a), finger})
        EXPECT_TRUE(a.questions.handle(e));
    EXPECT_FALSE(a.questions.handle(resized)) << "the window's own events pass";
    EXPECT_FALSE(a.questions.handle(key(SDLK_F11))) << "fullscreen still works";
    EXPECT_TRUE(a.answers.events.empty()) << "a tap outside the dialog answers nothing";

    // Pressing Yes and sliding off before letting go answers nothing either.
    const auto l = a.questions.layout("Do you really want to quit?", a.screen.w, a.screen.h);
    // A button counts only when both the press and the release fall on it: here Yes was pressed
    // and No released, so neither is chosen.
    a.questions.handle(mouse(SDL_MOUSEBUTTONDOWN, centre(l.yes).x, centre(l.yes).y));
    a.questions.handle(mouse(SDL_MOUSEBUTTONUP, centre(l.no).x, centre(l.no).y));
    EXPECT_TRUE(a.answers.events.empty());
    // A full click still works afterwards, so the broken-off press has left nothing behind that
    // blocks it.
    a.click(centre(l.yes));
    ASSERT_EQ(a.answers.events.size(), 1u);
    EXPECT_EQ(a.answers.events[0].id, id);
    EXPECT_TRUE(a.answers.events[0].yes);
    EXPECT_FALSE(a.questions.handle(mouse(SDL_MOUSEBUTTONDOWN, 3, 3)));
}

TEST(DesktopQuestions, AnAnswerToAnUnknownIdIsLoggedAndDropped) {
    Asking a;
    const int id = a.questions.ask("Do you really want to quit?");
    // Neither id belongs to an open question. The call returns false, sends the game no event and
    // leaves the real question open.
    EXPECT_FALSE(a.questions.answer(id + 100, true));
    EXPECT_FALSE(a.questions.answer(-1, false));
    EXPECT_NE(a.log.with("no open question has id " + std::to_string(id + 100)), "");
    EXPECT_TRUE(a.answers.events.empty());
    EXPECT_EQ(a.questions.open().size(), 1u) << "the real question is still open";
    EXPECT_TRUE(a.questions.answer(id, true));
    // The first answer closes the question, so its id is now as unknown as the others, and the
    // game cannot get two answers to one question.
    EXPECT_FALSE(a.questions.answer(id, true)) << "a question is answered once";
    EXPECT_EQ(a.answers.events.size(), 1u);
}

struct Advertising {
    KeptLog log;
    CallLog calls;
    Answers answers;
    desktop::OverlayKit kit;
    DesktopAds ads{answers.outbox, log, calls, kit};
    Screen screen;
    // Loads and try-out switches count calls to frame instead of reading a clock, so the tests can
    // stop exactly one frame short of an event.
    void frames(int n) {
        for (int i = 0; i < n; ++i) ads.frame();
    }
    void draw() {
        screen.game_frame();
        ads.draw(screen.renderer, screen.w, screen.h);
    }
};

TEST(DesktopAds, TheBannerAndTheInterstitialReportTheirLoadsAfterAMoment) {
    Advertising a;
    a.ads.init("unit-app");
    EXPECT_EQ(a.ads.banner_width(), 0) << "no banner yet";
    a.ads.add_banner("unit-banner", 1);
    // The size is known as soon as the banner is added, before it has loaded.
    EXPECT_EQ(a.ads.banner_width(), 320);
    EXPECT_EQ(a.ads.banner_height(), 50);
    // One frame short of the load time nothing has been reported; the next frame brings exactly
    // one event.
    a.frames(DesktopAds::kBannerLoadFrames - 1);
    EXPECT_TRUE(a.answers.events.empty());
    a.frames(1);
    ASSERT_EQ(a.answers.events.size(), 1u);
    // This refers into the event list, so it is read before more frames can add to that list.
    const AsyncEvent& banner = a.answers.events[0];
    EXPECT_EQ(banner.kind, AsyncEvent::Kind::Ads);
    EXPECT_EQ(banner.field("type"), "banner_load");
    EXPECT_EQ(banner.field("loaded"), "true");
    EXPECT_EQ(banner.field("width"), "320");
    EXPECT_EQ(banner.field("height"), "50");

    a.ads.load_interstitial();
    a.frames(DesktopAds::kInterstitialLoadFrames - 1);
    EXPECT_EQ(a.answers.events.size(), 1u);
    a.frames(1);
    ASSERT_EQ(a.answers.events.size(), 2u);
    EXPECT_EQ(a.answers.events[1].field("type"), "interstitial_load");
    EXPECT_EQ(a.answers.events[1].field("loaded"), "true");
    EXPECT_TRUE(a.answers.events[1].has("width") && a.answers.events[1].has("height"));
    // Many further frames bring no second report of either load.
    a.frames(600);
    EXPECT_EQ(a.answers.events.size(), 2u) << "each load reports once";

    a.ads.move_banner(400, 0);
    a.ads.show_interstitial();
    // Each call the game made is listed once with its arguments, in order; the load reports go to
    // the outbox and not into this list.
    const std::vector<std::string> expected = {"ads.init unit-app", "ads.add_banner unit-banner 1",
                                               "ads.load_interstitial", "ads.move_banner 400,0",
                                               "ads.show_interstitial"};
    EXPECT_EQ(a.calls.lines(), expected);
    EXPECT_EQ(a.log.with("no interstitial has loaded"), "") << "this one had loaded";
}

TEST(DesktopAds, TheBannerIsDrawnWhereTheGameMovesItInWindowPixels) {
    Advertising a;
    a.ads.init("unit-app");
    a.ads.add_banner("unit-banner", 1);
    // On the 720 wide screen this puts the left edge at 400, so the banner covers columns 400 to
    // 719 and rows 0 to 49. The points sampled below lie just inside or just outside those edges.
    a.ads.move_banner(a.screen.w - 320, 0);
    a.draw();
    EXPECT_EQ(a.screen.at(a.screen.w - 100, 25).r, 200) << "not drawn before it has loaded";
    a.frames(DesktopAds::kBannerLoadFrames);
    a.draw();
    const SDL_Color inside = a.screen.at(a.screen.w - 4, 45);
    EXPECT_EQ(inside.r + inside.g + inside.b, 3 * 255) << "the banner's white ground";
    EXPECT_EQ(a.screen.at(a.screen.w - 322, 25).r, 200) << "left of the banner is the game";
    EXPECT_EQ(a.screen.at(a.screen.w - 100, 52).r, 200) << "below it too";

    // A press on the banner is the advert's; elsewhere it is the game's.
    EXPECT_TRUE(a.ads.handle(mouse(SDL_MOUSEBUTTONDOWN, a.screen.w - 100, 25)));
    EXPECT_TRUE(a.ads.handle(mouse(SDL_MOUSEBUTTONUP, a.screen.w - 100, 25)));
    EXPECT_FALSE(a.ads.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 400)));

    // Moved by its full 320 by 50, the banner ends just before the point 0,0 and no pixel of it is
    // left on the screen.
    a.ads.move_banner(-320, -50);  // off the display, as the game puts it in some rooms
    a.draw();
    // Steps of 7 pixels are far narrower than the banner, so it could not slip between two
    // samples.
    for (int x = 0; x < a.screen.w; x += 7) ASSERT_EQ(a.screen.at(x, 2).r, 200);
}

TEST(DesktopAds, TheInterstitialCoversTheGameUntilItsCloseButtonIsPressed) {
    Advertising a;
    a.ads.init("unit-app");
    // Nothing was loaded first: the advert opens all the same, and the log gets a line about it.
    a.ads.show_interstitial();
    EXPECT_NE(a.log.with("no interstitial has loaded"), "") << "shown anyway, and said so";
    ASSERT_TRUE(a.ads.interstitial_open());
    a.draw();
    const SDL_Color ground = a.screen.at(a.screen.w / 2, a.screen.h - 10);
    EXPECT_NE(ground.r, 200) << "the whole window is the advert";

    const SDL_Rect close = a.ads.close_button(a.screen.w, a.screen.h);
    // A third of the width left of the centre is still inside a circle whose radius is half the
    // width, but away from its middle.
    const SDL_Color button = a.screen.at(close.x + close.w / 2 - close.w / 3, close.y + close.h / 2);
    EXPECT_LT(button.r, 120) << "a dark round close button";
    EXPECT_GT(close.x, a.screen.w / 2);
    EXPECT_LT(close.y, a.screen.h / 8);

    // While the advert is open it takes clicks and keys anywhere, so none reaches the game
    // underneath, yet these leave it open.
    EXPECT_TRUE(a.ads.handle(mouse(SDL_MOUSEBUTTONDOWN, a.screen.w / 2, a.screen.h / 2)));
    EXPECT_TRUE(a.ads.handle(mouse(SDL_MOUSEBUTTONUP, a.screen.w / 2, a.screen.h / 2)));
    EXPECT_TRUE(a.ads.handle(key(SDLK_SPACE)));
    EXPECT_TRUE(a.ads.interstitial_open()) << "only the close button closes it";
    const SDL_Point c = centre(close);
    EXPECT_TRUE(a.ads.handle(mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y)));
    EXPECT_TRUE(a.ads.handle(mouse(SDL_MOUSEBUTTONUP, c.x, c.y)));
    EXPECT_FALSE(a.ads.interstitial_open());
    // Once it is closed, the same press in the middle goes to the game again.
    EXPECT_FALSE(a.ads.handle(mouse(SDL_MOUSEBUTTONDOWN, a.screen.w / 2, a.screen.h / 2)));
    a.draw();
    EXPECT_EQ(a.screen.at(a.screen.w / 2, a.screen.h - 10).r, 200);

    // The back key closes it too, as on a phone.
    a.ads.show_interstitial();
    EXPECT_TRUE(a.ads.handle(key(SDLK_ESCAPE)));
    EXPECT_FALSE(a.ads.interstitial_open());
}

TEST(DesktopAds, TheTryOutSwitchesShowABannerAndAnInterstitialOnTheirFrames) {
    // The switches are read while the ads object is being built, so they are set just before it
    // and removed straight after, which keeps them from the second object below.
    setenv("SILKWARD_TEST_INTERSTITIAL", "1", 1);
    setenv("SILKWARD_TEST_BANNER", "1", 1);
    Advertising a;
    unsetenv("SILKWARD_TEST_INTERSTITIAL");
    unsetenv("SILKWARD_TEST_BANNER");
    // The try-out banner has no game to place it, so it asks here for the display's size; 720 -
    // 320 puts it against the right edge.
    a.ads.display_size = [](int& w, int& h) { w = 720, h = 1280; };
    a.frames(DesktopAds::kTestBannerFrame + DesktopAds::kBannerLoadFrames);
    EXPECT_TRUE(a.ads.banner_visible());
    EXPECT_EQ(a.ads.banner_rect().x, 720 - 320) << "at the top right of the display";
    EXPECT_EQ(a.ads.banner_rect().y, 0);
    // The frames already run are taken off, together with one more, so the count stands at
    // kTestShowFrame - 1 and the next single frame opens the advert.
    a.frames(DesktopAds::kTestShowFrame - DesktopAds::kTestBannerFrame - DesktopAds::kBannerLoadFrames - 1);
    EXPECT_FALSE(a.ads.interstitial_open());
    a.frames(1);
    EXPECT_TRUE(a.ads.interstitial_open());
    EXPECT_TRUE(a.calls.lines().empty()) << "the game made none of these calls";

    // Built after the switches were removed, this one runs past both frames and must show nothing.
    Advertising plain;
    plain.frames(DesktopAds::kTestShowFrame + 1);
    EXPECT_FALSE(plain.ads.interstitial_open());
    EXPECT_FALSE(plain.ads.banner_visible());
}

TEST(DesktopNetwork, OnlineMeansAnInterfaceOtherThanLoopbackIsUpWithAnAddress) {
    using A = DesktopNetwork::Address;
    // Online needs both flags: IFF_UP says the interface is switched on, IFF_RUNNING that it has a
    // working link.
    const unsigned live = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* name;
        std::vector<A> addresses;
        bool online;
    };
    // One qualifying address is enough. The offline cases each lack something: no address at all,
    // only loopback, no link, not switched on, or a link-layer entry (AF_PACKET) where an IPv4 or
    // IPv6 address is needed.
    const Case cases[] = {
        {"nothing", {}, false},
        {"loopback only", {{"lo", live | IFF_LOOPBACK, AF_INET}, {"lo", live | IFF_LOOPBACK, AF_INET6}}, false},
        {"wired", {{"lo", live | IFF_LOOPBACK, AF_INET}, {"eth0", live, AF_INET}}, true},
        {"wireless, IPv6 only", {{"wlan0", live, AF_INET6}}, true},
        {"cable out", {{"eth0", IFF_UP, AF_INET}}, false},
        {"switched off", {{"eth0", IFF_RUNNING, AF_INET}}, false},
        {"up without an address", {{"eth0", live, AF_PACKET}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopNetwork::online(c.addresses), c.online) << c.name;

    CallLog calls;
    DesktopNetwork network(calls);
    // The machine running the test may be online or not, so the answer is compared with the rule
    // applied to the real list and not with a fixed value.
    const bool on = network.connected();
    EXPECT_EQ(on, DesktopNetwork::online(DesktopNetwork::list()));
    EXPECT_EQ(calls.lines(), std::vector<std::string>{std::string("network.connected ") + (on ? "yes" : "no")});
}

}  // namespace
}  // namespace sw::test
