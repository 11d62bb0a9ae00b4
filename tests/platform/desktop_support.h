// Helpers for the desktop service tests: a debug log that keeps its lines, and an
// answer box that keeps what the services post.
#pragma once
#include <string>
#include <vector>

#include "platform/outbox.h"
#include "platform/services.h"

namespace sw::test {

struct KeptLog final : DebugLog {
    std::vector<std::string> lines;
    void line(const std::string& text) override { lines.push_back(text); }
    // The first line containing `part`, or "" if none does.
    std::string with(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return l;
        return "";
    }
};

struct Answers {
    std::vector<AsyncEvent> events;
    desktop::Outbox outbox;
    Answers() {
        outbox.set_sink([this](AsyncEvent e) { events.push_back(std::move(e)); });
    }
};

}  // namespace sw::test
