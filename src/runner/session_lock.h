// One copy of the game per data folder. Two copies on one save would each write what
// they hold and the last writer would win, so the program takes a lock on a small
// file in the data folder for as long as it runs. The lock is the kernel's: it goes
// with the process, so a copy that crashed or was killed never blocks the next one.
// A copy that finds the folder in use can ask the holder to come to the front.
#pragma once
#include <sys/types.h>

#include <string>

namespace sw {

class SessionLock {
public:
    static constexpr const char* kFile = "silkward.lock";

    // Tries once; never waits.
    explicit SessionLock(const std::string& data_dir);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    // False when another running copy holds the data folder.
    bool held() const { return holder_ == 0; }
    // The process that holds it, when not held.
    pid_t holder() const { return holder_; }
    // Asks the holder to bring its window to the front; false if it cannot be asked.
    bool ask_holder_to_come_forward() const;

    // Called in the holder when another copy asks it to come forward; set up before
    // the lock is taken, so that no asking copy ever finds the holder unready.
    static void listen_for_requests();
    // True once per request that arrived since the last call.
    static bool requested();

private:
    int fd_ = -1;
    pid_t holder_ = 0;
};

}  // namespace sw
