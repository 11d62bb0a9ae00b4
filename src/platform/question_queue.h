// The system's yes/no question, as every platform keeps it: questions asked while
// another is open stack up, the newest on top, and each answer goes to the game as
// the asynchronous event with the id of its own question. Each platform shows the
// open questions its own way (drawn over the window, as the page's dialogs) and
// hears of every change through the hooks below.
#pragma once
#include <string>
#include <vector>

#include "outbox.h"
#include "services.h"

namespace sw {

class QuestionQueue : public Questions {
public:
    QuestionQueue(Outbox& out, DebugLog& log, CallLog& calls) : out_(out), log_(log), calls_(calls) {}

    int ask(const std::string& text) override;
    // Answers an open question; false (and a log line) if no open question has that id.
    bool answer(int id, bool yes);

    struct Open {
        int id;
        std::string text;
    };
    // Oldest first; the last one is on top and takes the input.
    const std::vector<Open>& open() const { return open_; }

protected:
    // A question has been asked; it is the newest of open().
    virtual void asked(const Open&) {}
    // A question has been answered and has left open().
    virtual void answered(int) {}

private:
    Outbox& out_;
    DebugLog& log_;
    CallLog& calls_;
    std::vector<Open> open_;
    int next_id_ = 1;
};

}  // namespace sw
