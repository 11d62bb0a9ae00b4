// The phone services as a desktop player meets them: INI files in the data folder,
// the system clock, a question drawn over the game in the window, links opened with
// xdg-open, "/sdcard" in the pictures folder, shares on the clipboard and among the
// saved designs, reminders kept on disk, a test ad service drawn over the window,
// analytics in a local log. Each service is a class of its own in this folder.
#pragma once
#include <memory>
#include <string>

#include "../services.h"

namespace sw {

class Window;

class DesktopPlatform final : public PlatformHost {
public:
    // Empty folders mean the usual ones (the user's data folder, the pictures folder).
    // `verbose` copies the debug log's lines to standard error.
    DesktopPlatform(const std::string& data_dir, const std::string& pictures_dir, bool verbose = false);
    ~DesktopPlatform() override;

    Platform& platform() override;
    void set_sink(AsyncSink sink) override;
    void frame() override;
    // Draws its overlays (the test ads, the notices, then any question) over the game
    // and takes the input they need. The window must outlive the platform.
    void attach(Window& window);
    // A short notice in the window ("Sound off").
    void notice(const std::string& text);
    // Veils the window while the game is paused.
    void set_paused(bool paused);

    // The usual folders on this machine: the data folder under XDG_DATA_HOME (when it
    // is set to an absolute path) or ~/.local/share, created if missing.
    static std::string default_data_dir();
    static std::string default_pictures_dir();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
