// How the cost of a request grows, in-process with Google Benchmark: ReadNumbers at positions
// 1, 2^10, 2^20 and 2^28 of a large file, one beyond its last record, and position 1 of a small
// file. Usage: read-numbers-benchmark LARGE_FILE SMALL_FILE [Google Benchmark options].

#include "number/read_numbers.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void ReadAt(benchmark::State& state, const std::string& name)
{
    const auto position = std::to_string(state.range(0));
    std::string result;
    for (auto _ : state) {
        ReadNumbers(name, position, [](const std::string&) {}, [&](const std::string& text) { result = text; });
        benchmark::DoNotOptimize(result);
    }
}

} // namespace

int main(int argumentCount, char** arguments)
{
    benchmark::Initialize(&argumentCount, arguments);
    if (argumentCount != 3) {
        std::fprintf(stderr, "usage: %s LARGE_FILE SMALL_FILE [benchmark options]\n", arguments[0]);
        return 2;
    }
    const std::string large = arguments[1], small = arguments[2];
    // Real time: nearly all of a request is spent in the kernel copying pages.
    benchmark::RegisterBenchmark("small", ReadAt, small)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("large", ReadAt, large)
        ->Arg(1)
        ->Arg(std::int64_t{1} << 10)
        ->Arg(std::int64_t{1} << 20)
        ->Arg(std::int64_t{1} << 28)
        ->Arg(std::int64_t{1} << 30)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
