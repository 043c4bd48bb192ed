// Starts numeri and a minimal Qt widgets window in turn on the X server that DISPLAY names (the
// benchmark's runner gives it a desktop session of its own), and times each from its start to its
// window being mapped, then takes the resident memory of the idle window and the CPU time the process
// took in its first 1.2 s (start-up, then idle). No tool times a start to a window's mapping, hence
// this program. It prints every sample as JSON; the runner turns them into its table.

#include "map_listener.h"
#include "process_status.h"
#include "start_program.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// On a shared machine the starts of one program spread widely from run to run, and the medians of
// a few runs can put the same two programs on either side of the target by chance; many runs narrow
// the ratio enough to tell.
constexpr int Repetitions = 50;
constexpr auto MapTimeout = std::chrono::seconds(30);
constexpr auto IdleSamplingInterval = std::chrono::milliseconds(25);
constexpr int IdleSamplesNeeded = 8;
constexpr auto IdleTimeout = std::chrono::seconds(5);
// Start-up and some idle time after it, the same span for both programs, long past either's start.
constexpr auto CpuSpan = std::chrono::milliseconds(1200);

struct StartUp {
    double secondsToMapped;
    double idleResidentKibibytes;
    double cpuSeconds;
};

// Ends the process and gives the CPU time it took, user and system, in all its threads.
double CpuSecondsAtEnd(pid_t process)
{
    kill(process, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(process, &status, 0, &usage) < 0)
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "wait4");
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long CpuTicksOf(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses; the fields after it are plain.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int skipped = 0; skipped < 11; ++skipped) // state .. cmajflt
        fields >> field;
    long userTicks = 0, systemTicks = 0;
    fields >> userTicks >> systemTicks;
    return userTicks + systemTicks;
}

// Idle: neither CPU time nor resident memory has moved for a while, so painting and start-up
// work are over.
long IdleResidentKibibytes(pid_t process)
{
    const auto pid = std::to_string(process);
    const auto deadline = std::chrono::steady_clock::now() + IdleTimeout;
    long resident = StatusKibibytes(pid, "VmRSS"), ticks = CpuTicksOf(process);
    for (int steadySamples = 0; steadySamples < IdleSamplesNeeded && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(IdleSamplingInterval);
        const long nowResident = StatusKibibytes(pid, "VmRSS"), nowTicks = CpuTicksOf(process);
        steadySamples = nowResident == resident && nowTicks == ticks ? steadySamples + 1 : 0;
        resident = nowResident;
        ticks = nowTicks;
    }
    return resident;
}

std::string JsonList(const std::vector<double>& samples)
{
    std::string list = "[";
    for (const double sample : samples) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.6g", list.size() > 1 ? ", " : "", sample);
        list += number;
    }
    return list + "]";
}

StartUp MeasureStartUp(const std::string& program, MapListener& listener, const std::vector<std::string>& environment)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t process = StartProgram({program}, environment);
    try {
        const auto mapped = listener.WaitForWindowOf(process, MapTimeout);
        const auto resident = static_cast<double>(IdleResidentKibibytes(process));
        // Idle by now, so a start that took longer than the span is charged little for its idle time.
        std::this_thread::sleep_until(start + CpuSpan);
        return {std::chrono::duration<double>(mapped - start).count(), resident, CpuSecondsAtEnd(process)};
    } catch (...) {
        kill(process, SIGKILL);
        WaitForExit(process);
        throw;
    }
}

int RunBenchmark(const std::string& numeri, const std::string& minimalWindow)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr)
        throw std::runtime_error("DISPLAY names no X server");
    MapListener listener(display);
    // The map is heard through X, so both open their window there even where a compositor is about.
    const auto environment = EnvironmentWith({"QT_QPA_PLATFORM=xcb"}, {"WAYLAND_DISPLAY"});

    // The first start of each fills caches (libraries, fonts) that later starts share alike.
    MeasureStartUp(numeri, listener, environment);
    MeasureStartUp(minimalWindow, listener, environment);

    std::vector<double> numeriSeconds, minimalSeconds, numeriResident, minimalResident, numeriCpu, minimalCpu;
    for (int repetition = 0; repetition < Repetitions; ++repetition) {
        const auto measureNumeri = [&] {
            const auto startUp = MeasureStartUp(numeri, listener, environment);
            numeriSeconds.push_back(startUp.secondsToMapped);
            numeriResident.push_back(startUp.idleResidentKibibytes);
            numeriCpu.push_back(startUp.cpuSeconds);
        };
        const auto measureMinimal = [&] {
            const auto startUp = MeasureStartUp(minimalWindow, listener, environment);
            minimalSeconds.push_back(startUp.secondsToMapped);
            minimalResident.push_back(startUp.idleResidentKibibytes);
            minimalCpu.push_back(startUp.cpuSeconds);
        };
        if (repetition % 2 == 0) {
            measureNumeri();
            measureMinimal();
        } else {
            measureMinimal();
            measureNumeri();
        }
    }

    std::printf("{\"repetitions\": %d,\n", Repetitions);
    std::printf(" \"numeri\": {\"seconds_to_mapped\": %s, \"idle_resident_kib\": %s, \"cpu_seconds\": %s},\n",
                JsonList(numeriSeconds).c_str(), JsonList(numeriResident).c_str(), JsonList(numeriCpu).c_str());
    std::printf(" \"minimal\": {\"seconds_to_mapped\": %s, \"idle_resident_kib\": %s, \"cpu_seconds\": %s}}\n",
                JsonList(minimalSeconds).c_str(), JsonList(minimalResident).c_str(), JsonList(minimalCpu).c_str());
    return 0;
}

} // namespace

int main(int argumentCount, char** arguments)
{
    if (argumentCount != 3) {
        std::fprintf(stderr, "usage: %s NUMERI MINIMAL_WINDOW\n", arguments[0]);
        return 2;
    }
    try {
        return RunBenchmark(arguments[1], arguments[2]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "startup-bench: %s\n", failure.what());
        return 1;
    }
}
