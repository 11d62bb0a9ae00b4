// Where the services post their answers (question answers, ad events, notification
// payloads). A reminder found at start-up may come before the game has said where
// answers go; such answers wait here and go out once it has.
#pragma once
#include <utility>
#include <vector>

#include "services.h"

namespace sw {

class Outbox {
public:
    void set_sink(AsyncSink sink) {
        sink_ = std::move(sink);
        if (!sink_) return;
        std::vector<AsyncEvent> waiting;
        waiting.swap(waiting_);
        for (auto& e : waiting) sink_(std::move(e));
    }
    void post(AsyncEvent e) {
        if (sink_) sink_(std::move(e));
        else waiting_.push_back(std::move(e));
    }

private:
    AsyncSink sink_;
    std::vector<AsyncEvent> waiting_;
};

}  // namespace sw
