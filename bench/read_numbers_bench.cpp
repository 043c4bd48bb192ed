// Reads a 1 GiB number file to its last record with ReadNumbers and, in the same run, with the
// readers it is measured against; then the peak memory of one request on a small and a large file.

#include "child_process.h"
#include "figure_table.h"
#include "median.h"
#include "process_status.h"
#include "scratch_directory.h"

#include "number/message_beep.h"
#include "number/read_numbers.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr std::int64_t mebibyte = 1024 * 1024;
constexpr std::int64_t largeFileBytes = 1024 * mebibyte;
constexpr std::int64_t smallFileBytes = 16 * mebibyte;
// At a system call per record the naive reader would take minutes on the whole file: it is timed
// on a prefix and scaled.
constexpr std::int64_t naivePrefixBytes = 4 * mebibyte;
constexpr int timedRepetitions = 7;
constexpr int memoryRepetitions = 3;
constexpr const char* peakOfOneRequestOption = "--peak-of-one-request";

class Descriptor {
public:
    explicit Descriptor(const std::string& name, int flags) : descriptor_(open(name.c_str(), flags | O_CLOEXEC, 0644))
    {
        if (descriptor_ < 0)
            throw std::system_error(errno, std::generic_category(), "open " + name);
    }
    ~Descriptor() { close(descriptor_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

ssize_t ReadRetryingInterrupts(int descriptor, void* buffer, std::size_t size)
{
    ssize_t count;
    do
        count = read(descriptor, buffer, size);
    while (count < 0 && errno == EINTR);
    if (count < 0)
        throw std::system_error(errno, std::generic_category(), "read");
    return count;
}

// Writes a number file of pseudo-random records; returns its last record.
std::int32_t WriteNumberFile(const std::string& name, std::int64_t bytes)
{
    Descriptor file(name, O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<std::uint32_t> block(mebibyte / 4);
    std::uint32_t state = 2463534242u;
    for (std::int64_t written = 0; written < bytes; written += mebibyte) {
        for (auto& record : block) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            record = state; // little-endian on the machines numeri is built for
        }
        if (write(file.Get(), block.data(), mebibyte) != mebibyte)
            throw std::system_error(errno, std::generic_category(), "write " + name);
    }
    return static_cast<std::int32_t>(block.back());
}

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReadToLastRecord(const std::string& name, std::int64_t bytes, std::int32_t lastRecord)
{
    const auto count = std::to_string(bytes / 4);
    std::string countText, resultText;
    ReadNumbers(name, count, [&](const std::string& text) { countText = text; },
                [&](const std::string& text) { resultText = text; });
    if (countText != count || resultText != std::to_string(lastRecord))
        throw std::runtime_error("ReadNumbers showed " + countText + " and " + resultText + ", not " + count
                                 + " and " + std::to_string(lastRecord));
}

// The cost the request would have without a buffer: one 4-byte read() per record.
void ReadRecordByRecord(const std::string& name, std::int64_t bytes)
{
    Descriptor file(name, O_RDONLY);
    std::int32_t record;
    for (std::int64_t position = 0; position < bytes; position += 4)
        if (ReadRetryingInterrupts(file.Get(), &record, sizeof record) != sizeof record)
            throw std::runtime_error("short read in " + name);
}

// The limit: the whole file in 1 MiB blocks, doing nothing with the bytes.
void ReadInBlocks(const std::string& name)
{
    Descriptor file(name, O_RDONLY);
    std::vector<char> block(mebibyte);
    while (ReadRetryingInterrupts(file.Get(), block.data(), block.size()) > 0) {
    }
}

// A fresh process, so that its high-water mark holds this one request and nothing of the parent.
double PeakKibibytesOfOneRequest(const std::string& name, std::int64_t bytes, std::int32_t lastRecord)
{
    return std::stod(OutputOfChild({"/proc/self/exe", peakOfOneRequestOption, name, std::to_string(bytes),
                                    std::to_string(lastRecord)}));
}

int RunOneRequestAndPrintPeak(char** arguments)
{
    ReadToLastRecord(arguments[0], std::stoll(arguments[1]), static_cast<std::int32_t>(std::stol(arguments[2])));
    std::printf("%ld\n", StatusKibibytes("self", "VmHWM"));
    return 0;
}

int RunBenchmark()
{
    SetMessageBeep([] {});
    ScratchDirectory scratch;
    // Short relative names: ReadNumbers takes only the first 50 characters of a name.
    std::filesystem::current_path(scratch.Path());
    const std::string largeFile = "numbers-1GiB", smallFile = "numbers-16MiB";
    scratch.AddFile(largeFile);
    scratch.AddFile(smallFile);

    std::printf("Writing a 1 GiB and a 16 MiB number file in %s ...\n", scratch.Path().c_str());
    std::fflush(stdout);
    const auto largeLastRecord = WriteNumberFile(largeFile, largeFileBytes);
    const auto smallLastRecord = WriteNumberFile(smallFile, smallFileBytes);

    // Warm the page cache for every reader alike, and check each reader once.
    ReadInBlocks(largeFile);
    ReadToLastRecord(largeFile, largeFileBytes, largeLastRecord);
    ReadRecordByRecord(largeFile, naivePrefixBytes);

    std::vector<double> readNumbersSeconds, blockSeconds, recordByRecordSeconds;
    for (int repetition = 0; repetition < timedRepetitions; ++repetition) {
        const auto timeReadNumbers = [&] {
            readNumbersSeconds.push_back(SecondsOf([&] { ReadToLastRecord(largeFile, largeFileBytes, largeLastRecord); }));
        };
        const auto timeBlocks = [&] { blockSeconds.push_back(SecondsOf([&] { ReadInBlocks(largeFile); })); };
        // Alternate which goes first, so that a drift of the machine touches both alike.
        if (repetition % 2 == 0) {
            timeReadNumbers();
            timeBlocks();
        } else {
            timeBlocks();
            timeReadNumbers();
        }
        recordByRecordSeconds.push_back(SecondsOf([&] { ReadRecordByRecord(largeFile, naivePrefixBytes); }));
    }

    std::vector<double> largePeaks, smallPeaks;
    for (int repetition = 0; repetition < memoryRepetitions; ++repetition) {
        smallPeaks.push_back(PeakKibibytesOfOneRequest(smallFile, smallFileBytes, smallLastRecord));
        largePeaks.push_back(PeakKibibytesOfOneRequest(largeFile, largeFileBytes, largeLastRecord));
    }

    const double readNumbers = Median(readNumbersSeconds);
    const double blocks = Median(blockSeconds);
    const double prefixScale = static_cast<double>(largeFileBytes) / naivePrefixBytes;
    const double recordByRecord = Median(recordByRecordSeconds) * prefixScale;
    const double largePeak = Median(largePeaks), smallPeak = Median(smallPeaks);
    const double peakGrowth = largePeak - smallPeak;

    PrintFigureTableHeading("Core: a 1 GiB file (" + std::to_string(largeFileBytes / 4)
                            + " records) read to its last record, page cache warm; medians of "
                            + std::to_string(timedRepetitions) + " interleaved runs");
    PrintFigure({"ReadNumbers vs one 4-byte read() per record (*)", FormatSeconds(readNumbers),
                 FormatSeconds(recordByRecord), FormatRatio(recordByRecord / readNumbers), ">= 100x",
                 recordByRecord / readNumbers >= 100});
    PrintFigure({"ReadNumbers vs bare read() in 1 MiB blocks", FormatSeconds(readNumbers), FormatSeconds(blocks),
                 FormatRatio(readNumbers / blocks), "<= 1.5x", readNumbers / blocks <= 1.5});
    PrintFigure({"peak memory of a request, 1 GiB vs 16 MiB file (**)", FormatMebibytes(largePeak),
                 FormatMebibytes(smallPeak), FormatMebibyteDifference(peakGrowth),
                 "<= 2 MiB", peakGrowth <= 2048});
    std::printf("(*)  the record-by-record reader is timed on the first %lld MiB and scaled by %.0f\n",
                static_cast<long long>(naivePrefixBytes / mebibyte), prefixScale);
    std::printf("(**) VmHWM of a fresh process making one request, median of %d each; ratio column: difference\n",
                memoryRepetitions);
    return 0;
}

} // namespace

int main(int argumentCount, char** arguments)
{
    try {
        if (argumentCount == 5 && std::strcmp(arguments[1], peakOfOneRequestOption) == 0)
            return RunOneRequestAndPrintPeak(arguments + 2);
        return RunBenchmark();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "read-numbers-bench: %s\n", failure.what());
        return 1;
    }
}
