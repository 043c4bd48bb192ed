// A request against the least any program can do to show one record, in-process with Google
// Benchmark: ReadNumbers at N = 1, count / 2, count and count + 1 of each file, beside open, fstat,
// one 4-byte pread and close of the record the request shows. Each pair runs with the page cache
// warm and with the file's pages evicted before every iteration.
// Usage: read-numbers-benchmark FILE... [Google Benchmark options]. Benchmarks are named
// KIND/STATE/FILE/N: request or bare, warm or evicted.

#include "number/read_numbers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Request(const std::string& name, std::int64_t position)
{
    const auto positionText = std::to_string(position);
    std::string result;
    ReadNumbers(
        name, positionText, [](const std::string&) {}, [&](const std::string& text) { result = text; });
    benchmark::DoNotOptimize(result);
}

// What a program that trusts its input does at the least: no lock, no checks, no text.
void Bare(const std::string& name, std::int64_t position)
{
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    ::fstat(descriptor, &status);
    const std::int64_t record = std::min<std::int64_t>(position, status.st_size / 4);
    unsigned char bytes[4];
    benchmark::DoNotOptimize(::pread(descriptor, bytes, sizeof bytes, (record - 1) * 4));
    benchmark::DoNotOptimize(bytes);
    ::close(descriptor);
}

using Reader = void (*)(const std::string& name, std::int64_t position);

struct Kind {
    const char* name;
    Reader read;
};
constexpr Kind Kinds[] = {{"request", Request}, {"bare", Bare}};

// Timed by hand around the read alone, so that the eviction before it is not counted.
void Run(benchmark::State& state, Reader read, const std::string& name, std::int64_t position, bool evicted)
{
    const int evictor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop variable Google Benchmark asks for
        if (evicted)
            ::posix_fadvise(evictor, 0, 0, POSIX_FADV_DONTNEED); // this file's pages only
        const auto start = std::chrono::steady_clock::now();
        read(name, position);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ::close(evictor);
}

} // namespace

int main(int argumentCount, char** arguments)
{
    benchmark::Initialize(&argumentCount, arguments);
    if (argumentCount < 2) {
        std::fprintf(stderr, "usage: %s FILE... [benchmark options]\n", arguments[0]);
        return 2;
    }
    for (int file = 1; file < argumentCount; ++file) {
        const std::string name = arguments[file];
        struct stat status {};
        if (::stat(name.c_str(), &status) != 0) {
            std::perror(name.c_str());
            return 1;
        }
        const std::int64_t count = status.st_size / 4;
        for (const bool evicted : {false, true}) {
            for (const std::int64_t position : {std::int64_t{1}, count / 2, count, count + 1}) {
                for (const Kind& kind : Kinds) {
                    const std::string benchmarkName = std::string(kind.name) + (evicted ? "/evicted/" : "/warm/") + name
                                                      + "/" + std::to_string(position);
                    benchmark::RegisterBenchmark(benchmarkName.c_str(), Run, kind.read, name, position, evicted)
                        ->UseManualTime()
                        ->Unit(benchmark::kMicrosecond);
                }
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
