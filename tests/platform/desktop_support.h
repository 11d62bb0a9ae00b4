// Helpers for the desktop service tests: a debug log that keeps its lines, an answer
// box that keeps what the services post, and pictures to share.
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
    Outbox outbox;
    Answers() {
        outbox.set_sink([this](AsyncEvent e) { events.push_back(std::move(e)); });
    }
};

// A file that reads as a PNG written to its end, told apart by `body`.
inline std::string whole_png(const std::string& body) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + body + std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
}

}  // namespace sw::test
