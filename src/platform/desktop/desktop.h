// The phone services as a desktop player meets them: INI files in the data folder,
// the system clock, a question drawn over the game in the window, links opened with
// xdg-open, "/sdcard" in the pictures folder, notifications kept on disk, a test ad
// service drawn over the window, analytics in a local log.
#pragma once
#include <memory>
#include <string>

#include "../services.h"

namespace sw {

class Window;

class DesktopPlatform final : public PlatformHost {
public:
    // Empty folders mean the usual ones (the user's data folder, the pictures folder).
    DesktopPlatform(const std::string& data_dir, const std::string& pictures_dir);
    ~DesktopPlatform() override;

    Platform& platform() override;
    void set_sink(AsyncSink sink) override;
    void frame() override;
    // Draws its overlays over the game and takes the input they need.
    void attach(Window& window);

    // The usual folders on this machine.
    static std::string default_data_dir();
    static std::string default_pictures_dir();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
