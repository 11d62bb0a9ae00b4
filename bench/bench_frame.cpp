// Frame costs: a heavy synthetic scene in the software compositor (as ms per frame
// and as a ratio to copying one frame), logic-only frames with 200 instances, and
// the time from starting the game headless to its first drawn frame.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/engine.h"
#include "platform/render/soft_renderer.h"

namespace sw {
namespace {

// A soft-edged figure-like shape on the full 480 x 800 canvas, as the garment layers are.
std::vector<std::uint32_t> figure_layer(int seed) {
    // Zero is alpha 0, so pixels outside the outline stay fully transparent and every layer mixes
    // empty, edge and solid areas.
    std::vector<std::uint32_t> px(480 * 800, 0);
    // The seed narrows the vertical span: seed 0 runs from row 70 to 790, seed 13 from 187 to 699.
    const double cx = 270, top = 70 + seed * 9, bottom = 790 - seed * 7;
    for (int y = int(top); y < int(bottom); ++y) {
        const double t = (y - top) / (bottom - top);
        // 3.1 is just under pi, so the sine never goes negative. The widest case, seed 13, gives
        // half = 156 and columns 114 to 426, which is why the pixel write needs no clipping.
        const double half = 40 + 90 * std::sin(t * 3.1) + seed * 2;
        for (int x = int(cx - half); x < int(cx + half); ++x) {
            const double edge = std::min(x - (cx - half), (cx + half) - x);
            const std::uint32_t a = edge > 2 ? 255 : std::uint32_t(edge * 100);
            // The remainder keeps the grey within 200 to 255, so it fits one byte and the shifts
            // below cannot spill into another channel.
            const std::uint32_t g = 200 + std::uint32_t((x + y + seed) % 56);
            px[size_t(y * 480 + x)] = (a << 24) | (g << 16) | (g << 8) | g;
        }
    }
    return px;
}

struct Scene {
    // The engine is built from references to the three members above it, so they must stay
    // declared before it: members are constructed in this order and destroyed in reverse.
    Assets assets;
    SoftRenderer renderer;
    SilentAudio audio;
    Engine engine{assets, renderer, audio};
    SpriteId backdrop, button;
    std::vector<SpriteId> layers;
    Font font;

    Scene() {
        std::vector<std::uint32_t> bg(480 * 800);
        // Multiplicative noise with the top byte forced opaque; i = 1 gives 0xFF9E3779.
        for (size_t i = 0; i < bg.size(); ++i) bg[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
        backdrop = renderer.add_sprite(assets, "bg", 480, 800, {bg});
        for (int i = 0; i < 14; ++i) layers.push_back(renderer.add_sprite(assets, "layer" + std::to_string(i), 480, 800, {figure_layer(i)}));
        std::vector<std::uint32_t> b(120 * 90, 0xFF3070C0u);
        button = renderer.add_sprite(assets, "button", 120, 90, {b}, 60, 45);
        font = Font{Font::Kind::TrueType, renderer.load_font("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 24), kNoSprite, ' ', 0};
    }

    void draw() {
        Draw& d = engine.draw();
        renderer.set_target(kScreen);
        d.reset_state();
        d.stretched(backdrop, 0, 0, 0, 480, 800, kWhite, 1);
        const Colour tints[] = {0xCD8E37, 0x7755EE, 0x33CC99, 0xFFFFFF, 0x2020A0, 0xC0C0FF, 0x808000};
        // Seven tints over 14 layers, so layers 0 and 7 share one. Layers 1 and 3 are drawn at
        // half opacity to include blending across whole figures.
        for (size_t i = 0; i < layers.size(); ++i)
            d.sprite_ext(layers[i], 0, 0, 0, 1, 1, 0, tints[i % 7], i == 1 || i == 3 ? 0.5 : 1);
        d.rect(0, 0, 480, 800, kBlack, 0.6);
        d.rect(0, 60, 480, 760, kPanelBlue, 0.85);
        // Three columns at x = 80, 240 and 400. The tenth button starts a fourth row at (80, 570),
        // with opacity rising from 0.3 to 0.93.
        for (int i = 0; i < 10; ++i) d.sprite_ext(button, 0, 80 + (i % 3) * 160, 120 + (i / 3) * 150, 1, 1, 0, kWhite, 0.3 + i * 0.07);
        d.set_font(&font);
        d.set_halign(HAlign::Center);
        d.text(240, 250, "Do you want#to abort your current design?");
    }
};

void BM_HeavySceneSoftware(benchmark::State& state) {
    Scene scene;
    std::vector<std::uint32_t> a(480 * 800, 1), b(480 * 800);
    // The library may call this function several times with growing iteration counts; each call
    // rebuilds the scene and measures its own copy time.
    double copy_ns = 0;
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) {
            std::memcpy(b.data(), a.data(), a.size() * 4);
            benchmark::DoNotOptimize(b.data());
            // Changing the source each round keeps the copies from being identical work that could
            // be merged.
            a[size_t(i)] = b[size_t(i + 1)];
        }
        copy_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / 200;
    }
    double scene_ns = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.draw();
        benchmark::ClobberMemory();
        scene_ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    }
    // The ratio of a scene frame to one frame copy, both measured in this run.
    state.counters["frame_memcpy_ms"] = copy_ns / 1e6;
    // Mean scene time over mean copy time: 5 ms against 0.1 ms reads as 50.
    state.counters["ratio_to_memcpy"] = scene_ns / double(state.iterations()) / copy_ns;
}
BENCHMARK(BM_HeavySceneSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class obj_mover : public Instance {
    SW_OBJECT(obj_mover, Instance)
public:
    void on_step() override {
        // Turning back at either side keeps the instances moving however many frames are run, and
        // sets the speed to a full 2 again.
        if (x > 480) hspeed = -2;
        if (x < 0) hspeed = 2;
        image_alpha = std::min(1.0, image_alpha + 0.1);
    }
    void on_draw() override {}
};

void BM_LogicFrames200Instances(benchmark::State& state) {
    Scene scene;
    const RoomId r = scene.engine.add_room(RoomDef{"room", "", kBlack, {}});
    scene.engine.start(r);
    for (int i = 0; i < 200; ++i) {
        auto* m = scene.engine.create<obj_mover>(i * 2.0, i * 4.0);
        m->hspeed = 2;
        m->friction = 0.001;
        // A large count keeps an alarm pending during long runs.
        m->alarm[0] = 1000000;
    }
    // Logic only: every phase but drawing.
    scene.engine.set_drawing(false);
    for (auto _ : state) scene.engine.frame();
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LogicFrames200Instances)->Unit(benchmark::kMicrosecond);

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    const std::string data = std::filesystem::temp_directory_path() / "silkward-bench-data";
    for (auto _ : state) {
        // Done before the clock starts, so each launch finds no earlier data and the deletion is
        // not timed.
        std::filesystem::remove_all(data);
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(SILKWARD_BINARY, SILKWARD_BINARY, "--headless", "--frames", "1", "--data", data.c_str(), "--pictures",
                  data.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the exit handlers and stdio buffers
            // inherited from the parent, and 127 is reported as an error below.
            _exit(127);
        }
        int status = 0;
        // Waits for the child to end, so the time covers process launch and shutdown as well as
        // the frame.
        waitpid(pid, &status, 0);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the game did not run");
    }
    std::filesystem::remove_all(data);
}
// Manual time makes the library use the value given to SetIterationTime, leaving the folder
// cleanup out.
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
