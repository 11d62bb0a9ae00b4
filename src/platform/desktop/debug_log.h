// The desktop debug log: plain lines in debug.log in the game's data folder (the
// previous run's kept as debug.log.1), and on standard error only when the player
// asks for them (--verbose), so that a run prints nothing but the game's own
// messages. Each line is also kept in the call log as "log <line>", so a state dump
// shows what the game and its services said.
#pragma once
#include <cstdio>
#include <string>

#include "../services.h"

namespace sw::desktop {

class FileLog final : public DebugLog {
public:
    FileLog(std::string data_dir, CallLog& calls, bool verbose);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;
    void line(const std::string& text) override;

private:
    std::string data_dir_;
    CallLog& calls_;
    bool verbose_;
    std::FILE* file_ = nullptr;
    bool opened_ = false;  // tried: a folder that cannot be written is not tried again
};

}  // namespace sw::desktop
