// The phone's smaller services in a browser: the console as the debug log, the
// page's dialog as the system question, links in a new tab, the browser's idea of
// being online, the device, and analytics kept in a bounded log on the device.
#pragma once
#include <string>

#include "../question_queue.h"
#include "../services.h"

namespace sw {

class WebLog final : public DebugLog {
public:
    explicit WebLog(CallLog& calls) : calls_(calls) {}
    void line(const std::string& text) override;

private:
    CallLog& calls_;
};

// Each open question is an HTML dialog over the canvas, answered by a tap; the page
// hands the answer back with the question's id.
class WebQuestions final : public QuestionQueue {
public:
    using QuestionQueue::QuestionQueue;

private:
    void asked(const Open& q) override;
};

// A new tab, opened without a way back to the game's page. Store links become the
// store's web pages, and links of other kinds are refused, as on the desktop.
class WebLinks final : public Links {
public:
    WebLinks(DebugLog& log, CallLog& calls) : log_(log), calls_(calls) {}
    void open(const std::string& url) override;

private:
    DebugLog& log_;
    CallLog& calls_;
};

class WebNetwork final : public Network {
public:
    explicit WebNetwork(CallLog& calls) : calls_(calls) {}
    bool connected() override;

private:
    CallLog& calls_;
};

class WebDevice final : public Device {
public:
    OsType os() override;
    int display_width() override;  // the page's width in CSS pixels, the unit the ads are placed in
};

// Every report is one line in a bounded log in the browser's local storage; nothing
// leaves the device.
class WebAnalytics final : public Analytics {
public:
    explicit WebAnalytics(CallLog& calls) : calls_(calls) {}
    void init(const std::string& tracking_id, int option) override;
    void screen_view(const std::string& name) override;

private:
    CallLog& calls_;
};

}  // namespace sw
