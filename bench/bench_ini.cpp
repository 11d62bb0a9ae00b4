// Reading the save file as it grows: opening a file of N keys and looking every one of
// them up, from 1k to 128k keys. The time per key should stay flat (the reader is
// linear); the complexity line at the end says so, and names the growth it sees.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/ini.h"

namespace sw {
namespace {

std::string file_of(int keys) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("silkward-bench-ini-" + std::to_string(keys) + ".ini")).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[player]\ncoins=5000\n[hijab]\n";
    for (int i = 0; i < keys; ++i) out << "A" << i << "B" << i % 9 << "=1\n";
    return path;
}

// Open, read every key, close: what an item room does with its section, at any size.
void BM_IniOpenAndReadEveryKey(benchmark::State& state) {
    const int keys = int(state.range(0));
    const std::string path = file_of(keys);
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i) names.push_back("A" + std::to_string(i) + "B" + std::to_string(i % 9));
    double sum = 0;
    for (auto _ : state) {
        IniFile f;
        f.open(path);
        for (const std::string& k : names) sum += f.read("hijab", k, 0);
        f.close();
    }
    benchmark::DoNotOptimize(sum);
    state.SetComplexityN(keys);
    state.SetItemsProcessed(state.iterations() * keys);
    std::filesystem::remove(path);
}
BENCHMARK(BM_IniOpenAndReadEveryKey)->RangeMultiplier(2)->Range(1 << 10, 1 << 17)->Unit(benchmark::kMillisecond)->Complexity();

// One key written back into a big file: the whole text is rebuilt and replaced.
void BM_IniWriteOneKeyIntoABigFile(benchmark::State& state) {
    const int keys = int(state.range(0));
    const std::string path = file_of(keys);
    double coins = 0;
    for (auto _ : state) {
        IniFile f;
        f.open(path);
        f.write("player", "coins", ++coins);
        f.close();
    }
    state.SetComplexityN(keys);
    std::filesystem::remove(path);
}
BENCHMARK(BM_IniWriteOneKeyIntoABigFile)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace sw

BENCHMARK_MAIN();
