/*
 * Keeps text on the X11 clipboard from a thread of its own, because under X the owner has to
 * answer each paste itself for as long as it holds the selection. open() connects and starts
 * run(); set_text() leaves the text under the lock, wakes the thread through a pipe and waits for
 * take() to report. On destruction the thread offers the text to the clipboard manager before it
 * ends. From its start until it is joined, only that thread uses the display connection.
 */
#include "x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace sw::desktop {

struct X11Clipboard::State {
    Display* display = nullptr;
    ::Window window = 0;
    Atom clipboard, targets, utf8, text_utf8, string, text_plain, manager, save_targets, multiple, atom_pair, incoming;
    // wake[0] is the end the thread reads, wake[1] the end the others write to.
    int wake[2] = {-1, -1};  // the game's thread tells the clipboard's one of news

    // Guards wanted, new_text, taken and quitting, which both threads use.
    std::mutex lock;
    std::condition_variable answered;
    std::string wanted;       // the text the game last put on the clipboard
    bool new_text = false;
    bool taken = false;       // the answer to the last new text: the game owns the clipboard
    bool quitting = false;

    // Only the clipboard's thread uses these.
    std::string text;
    bool owner = false;
    bool saved = false;       // the manager has taken the text
    std::thread thread;

    void run();
    void take(const std::string& t);
    void answer(const XSelectionRequestEvent& request);
    bool write(::Window requestor, Atom property, Atom target);
    void hand_over();
    void pump();
};

namespace {

// The text as Latin-1, for programs that ask for STRING: a character outside it
// becomes "?".
std::string latin1(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        // The lead byte tells how many bytes follow: 110xxxxx one, 1110xxxx two, 11110xxx three. A
        // stray byte from 0x80 up counts as none and ends as "?".
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        // Keeps the lead byte's payload bits, to which each following byte adds six. C3 A9 gives
        // 3, then 3 << 6 | 0x29 = 0xE9, which fits in one byte; E2 82 AC gives 0x20AC, which does
        // not and becomes "?".
        unsigned code = extra == 0 ? c : c & (0x3F >> extra);
        size_t j = i + 1;
        for (int k = 0; k < extra && j < utf8.size(); ++k, ++j) code = code << 6 | (utf8[j] & 0x3F);
        out += code < 0x100 && (c < 0x80 || extra) ? char(code) : '?';
        i = j;
    }
    return out;
}

}  // namespace

// Returns null if DISPLAY is unset or empty, or if the connection or the pipe fails.
std::unique_ptr<X11Clipboard> X11Clipboard::open() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    auto s = std::make_unique<State>();
    s->display = XOpenDisplay(name);
    if (!s->display) return nullptr;
    // Non-blocking at both ends: run() can drain the pipe until it is empty without hanging, and a
    // full pipe cannot stall the writer.
    if (pipe2(s->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        XCloseDisplay(s->display);
        return nullptr;
    }
    Display* d = s->display;
    // A selection is owned by a window, so one is made for that purpose; it is never mapped and
    // stays unseen.
    s->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, s->window, PropertyChangeMask);
    s->clipboard = XInternAtom(d, "CLIPBOARD", False);
    s->targets = XInternAtom(d, "TARGETS", False);
    s->utf8 = XInternAtom(d, "UTF8_STRING", False);
    s->text_utf8 = XInternAtom(d, "text/plain;charset=utf-8", False);
    s->string = XA_STRING;
    s->text_plain = XInternAtom(d, "text/plain", False);
    s->manager = XInternAtom(d, "CLIPBOARD_MANAGER", False);
    s->save_targets = XInternAtom(d, "SAVE_TARGETS", False);
    s->multiple = XInternAtom(d, "MULTIPLE", False);
    s->atom_pair = XInternAtom(d, "ATOM_PAIR", False);
    s->incoming = XInternAtom(d, "SILKWARD_SAVE_TARGETS", False);
    XFlush(d);
    // Stays valid after the move below, which passes on ownership but leaves the State where it
    // is.
    State* state = s.get();
    s->thread = std::thread([state] { state->run(); });
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::move(s)));
}

X11Clipboard::X11Clipboard(std::unique_ptr<State> state) : state_(std::move(state)) {}

// The lock is released before the join, since run() needs it to see quitting. The window and the
// connection go only after the join, as hand_over() still uses them.
X11Clipboard::~X11Clipboard() {
    {
        std::lock_guard<std::mutex> g(state_->lock);
        state_->quitting = true;
    }
    const char c = 'q';
    (void)!::write(state_->wake[1], &c, 1);
    state_->thread.join();
    XDestroyWindow(state_->display, state_->window);
    XCloseDisplay(state_->display);
    ::close(state_->wake[0]);
    ::close(state_->wake[1]);
}

// True only once the X server has confirmed the ownership. Waiting releases the lock, which lets
// the thread take the text; after two seconds without an answer this returns false, though the
// request stays pending and may still be carried out.
bool X11Clipboard::set_text(const std::string& text) {
    std::unique_lock<std::mutex> g(state_->lock);
    state_->wanted = text;
    state_->new_text = true;
    const char c = 't';
    (void)!::write(state_->wake[1], &c, 1);
    // The answer comes within a round trip to the X server.
    state_->answered.wait_for(g, std::chrono::seconds(2), [&] { return !state_->new_text; });
    return !state_->new_text && state_->taken;
}

void X11Clipboard::State::run() {
    for (;;) {
        pump();
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
        // Xlib may already have read events into its own queue, where poll() on the socket would
        // not see them, so the thread sleeps only if that queue is empty.
        if (!XPending(display)) ::poll(fds, 2, -1);
        char drain[64];
        // The bytes carry no meaning, since the flags under the lock do; several wake-ups can
        // safely merge into one.
        while (::read(wake[0], drain, sizeof drain) > 0) {
        }
        std::unique_lock<std::mutex> g(lock);
        if (new_text) {
            const std::string t = wanted;
            // take() makes a round trip to the X server, so it runs without the lock, on a copy of
            // the text.
            g.unlock();
            take(t);
            g.lock();
            taken = owner;
            new_text = false;
            answered.notify_all();
        }
        // Looked at after new_text, so a text set just before quitting is still taken and then
        // handed over.
        if (quitting) {
            g.unlock();
            hand_over();
            return;
        }
    }
}

void X11Clipboard::State::take(const std::string& t) {
    text = t;
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    // XSetSelectionOwner does not report whether it worked, so the server is asked who the owner
    // is now.
    owner = XGetSelectionOwner(display, clipboard) == window;
    XFlush(display);
}

// Answers what has come from the X server so far.
void X11Clipboard::State::pump() {
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        // A SelectionClear means another program has taken the clipboard, so requests are refused
        // from then on. A SelectionNotify from the manager ends the wait in hand_over().
        if (e.type == SelectionRequest) answer(e.xselectionrequest);
        else if (e.type == SelectionClear && e.xselectionclear.selection == clipboard) owner = false;
        else if (e.type == SelectionNotify && e.xselection.selection == manager) saved = true;
    }
}

// Puts the text on the requestor's property in the form asked for. False means the form is not
// offered or the text is too large, and the property is then left untouched.
bool X11Clipboard::State::write(::Window requestor, Atom property, Atom target) {
    if (target == targets) {
        const Atom offered[] = {targets, utf8, text_utf8, string, text_plain};
        // Format 32 data is passed to Xlib as an array of longs, even where a long has 64 bits;
        // Atom has that size, so the array can be given as it is.
        XChangeProperty(display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 5);
        return true;
    }
    std::string data;
    Atom type = target;
    if (target == utf8 || target == text_utf8) data = text;
    else if (target == string || target == text_plain) data = latin1(text);
    else return false;
    // A share text is a line or two; one larger than a request can carry is not offered.
    if (long(data.size()) > XMaxRequestSize(display) * 4 - 64) return false;
    XChangeProperty(display, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    return true;
}

void X11Clipboard::State::answer(const XSelectionRequestEvent& r) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    // None tells the requestor it was refused; this stays unless a write below succeeds. A reply
    // goes out either way, so the requestor is not left waiting.
    reply.property = None;
    // Old programs name no property: the target's name stands for it.
    const Atom property = r.property == None ? r.target : r.property;
    if (r.selection == clipboard && owner) {
        if (r.target == multiple) {
            // Pairs of (target, property) in the requestor's property; each one that
            // cannot be given is set to None there.
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, left = 0;
            unsigned char* raw = nullptr;
            // Reads at most 1024 items of 32 bits, which is 512 pairs.
            if (XGetWindowProperty(display, r.requestor, property, 0, 1024, False, AnyPropertyType, &type, &format,
                                   &count, &left, &raw) == Success && raw && format == 32) {
                std::vector<Atom> pairs(reinterpret_cast<Atom*>(raw), reinterpret_cast<Atom*>(raw) + count);
                // In each pair the target comes first and its property second; an odd item at the
                // end is passed over.
                for (size_t i = 0; i + 1 < pairs.size(); i += 2)
                    if (!write(r.requestor, pairs[i + 1], pairs[i])) pairs[i + 1] = None;
                XChangeProperty(display, r.requestor, property, atom_pair, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(pairs.data()), int(pairs.size()));
                reply.property = property;
            }
            if (raw) XFree(raw);
        } else if (write(r.requestor, property, r.target)) {
            reply.property = property;
        }
    }
    // Sent after the property is written, because the requestor reads it when this event arrives.
    XSendEvent(display, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

// The freedesktop hand-over: the manager is asked to SAVE_TARGETS our text in the
// forms listed, fetches them from us, and says it is done with a SelectionNotify.
void X11Clipboard::State::hand_over() {
    // There is nothing to hand over if another program owns the clipboard, and nobody to take it
    // if no manager is running.
    if (!owner || XGetSelectionOwner(display, manager) == None) return;
    const Atom kept[] = {utf8, string};
    // The list of forms must be on our window before the request, since the manager reads it from
    // there.
    XChangeProperty(display, window, incoming, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(kept), 2);
    XConvertSelection(display, manager, save_targets, incoming, window, CurrentTime);
    XFlush(display);
    // A fixed deadline on a clock that does not jump, so other events arriving meanwhile cannot
    // stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(X11Clipboard::kHandOverMs);
    while (!saved) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (!XPending(display)) ::poll(&fd, 1, int(left.count()));
        // The manager fetches the text through ordinary selection requests, which are answered
        // here; without this it could not finish, and saved would stay false.
        pump();
    }
}

}  // namespace sw::desktop
