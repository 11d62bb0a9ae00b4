/*
 * Keeps the open yes/no questions in open_: ask adds one, and answer removes it by id and posts
 * the event to the outbox, with a hook called after each change.
 */
#include "question_queue.h"

#include <algorithm>

namespace sw {

int QuestionQueue::ask(const std::string& text) {
    const int id = next_id_++;
    open_.push_back({id, text});
    calls_.add("question.ask " + std::to_string(id) + " " + text);
    log_.line("question " + std::to_string(id) + ": " + text);
    asked(open_.back());
    return id;
}

bool QuestionQueue::answer(int id, bool yes) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& q) { return q.id == id; });
    if (it == open_.end()) {
        log_.line("question: no open question has id " + std::to_string(id) + "; the answer is dropped");
        return false;
    }
    // It leaves the list before the event is posted, so a sink that asks a new question at once
    // finds the list already right.
    open_.erase(it);
    calls_.add("question.answer " + std::to_string(id) + (yes ? " yes" : " no"));
    log_.line("question " + std::to_string(id) + " answered " + (yes ? "yes" : "no"));
    AsyncEvent e;
    e.kind = AsyncEvent::Kind::Question;
    e.id = id;
    e.yes = yes;
    out_.post(std::move(e));
    answered(id);
    return true;
}

}  // namespace sw
