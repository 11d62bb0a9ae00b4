#include "window_loop.h"

#include <SDL.h>

#include <cstdio>

#include "../platform/desktop/desktop.h"
#include "../platform/sdl/mixer_audio.h"
#include "../platform/sdl/window.h"

namespace sw {

int run_window(const SessionOptions& options) {
    Window window;
    if (!window.open("Silkward Studio")) return 3;
    MixerAudio audio;
    audio.open(default_sounds_dir());
    auto desktop = std::make_unique<DesktopPlatform>(options.data_dir, options.pictures_dir);
    DesktopPlatform* platform = desktop.get();
    Session session(options, std::move(desktop), &audio);
    platform->attach(window);
    session.start();

    // Fixed-step logic: the game advances exactly one frame per 1/60 s of real time,
    // whatever pace the display presents at.
    const double tick = 1.0 / kFrameRate;
    const double freq = double(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    double pending = 0;
    while (!session.engine().ended()) {
        if (!window.pump([&](const InputEvent& e) { session.engine().push_input(e); })) break;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        pending += double(now - last) / freq;
        last = now;
        if (pending > 0.25) pending = 0.25;  // after a stall, do not race to catch up
        while (pending >= tick && !session.engine().ended()) {
            session.step();
            pending -= tick;
        }
        window.present(session.renderer().screen());
        if (pending < tick) SDL_Delay(1);  // without vsync, do not spin
    }
    return 0;
}

}  // namespace sw
