// The desktop debug log: plain lines on standard error, each also kept in the call
// log as "log <line>" so a state dump shows what the game and its services said.
#pragma once
#include <cstdio>

#include "../services.h"

namespace sw::desktop {

class StderrLog final : public DebugLog {
public:
    explicit StderrLog(CallLog& calls) : calls_(calls) {}
    void line(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        calls_.add("log " + text);
    }

private:
    CallLog& calls_;
};

}  // namespace sw::desktop
