// Frames of the real game: the main menu, the dress-up hub, a colour room and the
// letter-match board, each drawn with the full art, as ms per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "runner/headless.h"
#include "runner/session.h"

namespace sw {
namespace {

// Walks a fresh game to a screen with input script lines, then times its frames.
void run_screen(benchmark::State& state, const std::vector<std::string>& walk) {
    const std::string data = std::filesystem::temp_directory_path() / "silkward-bench-screens";
    std::filesystem::remove_all(data);
    SessionOptions o;
    o.data_dir = data;
    o.pictures_dir = data;
    o.pack_path = SILKWARD_TEST_PACK;
    Session s(o);
    s.start();
    std::string error;
    for (const std::string& line : walk)
        if (!run_script_line(s, line, error)) state.SkipWithError(error.c_str());
    for (auto _ : state) s.step();
    state.SetLabel(s.engine().room_name());
    std::filesystem::remove_all(data);
}

const std::vector<std::string> kToMenu = {"wait 330", "tap 240 500", "wait 30", "tap 392 64", "wait 30"};

void BM_MainMenu(benchmark::State& state) { run_screen(state, kToMenu); }
void BM_DressUpHub(benchmark::State& state) {
    auto walk = kToMenu;
    walk.insert(walk.end(), {"tap 210 316", "wait 45"});
    run_screen(state, walk);
}
void BM_ColourRoom(benchmark::State& state) {
    auto walk = kToMenu;
    walk.insert(walk.end(), {"tap 210 316", "wait 45", "tap 60 336", "wait 60", "tap 90 230", "wait 50"});
    run_screen(state, walk);
}
void BM_LetterMatch(benchmark::State& state) {
    auto walk = kToMenu;
    walk.insert(walk.end(), {"tap 210 150", "wait 40", "tap 240 300", "wait 300"});
    run_screen(state, walk);
}
BENCHMARK(BM_MainMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressUpHub)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LetterMatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
