/*
 * Runs one ReadNumbers call with callbacks that write down what it does, and turns the two
 * exception types it expects into text. Count, result and beep go through the same recorder, so
 * their order in the events is the order in which they happened.
 */
#include "request_outcome.h"

#include "number/exceptions.h"
#include "number/message_beep.h"
#include "number/read_numbers.h"

#include <functional>
#include <utility>

namespace {

// The beep is set for the whole process, so the earlier one has to come back even when an
// exception leaves RunRequest.
class ScopedBeep {
public:
    explicit ScopedBeep(std::function<void()> beep) : previous_(SetMessageBeep(std::move(beep))) {}
    ~ScopedBeep() { SetMessageBeep(std::move(previous_)); }
    ScopedBeep(const ScopedBeep&) = delete;
    ScopedBeep& operator=(const ScopedBeep&) = delete;

private:
    std::function<void()> previous_;
};

} // namespace

RequestOutcome RunRequest(std::string_view fileNameText, std::string_view positionText)
{
    RequestOutcome outcome;
    auto record = [&outcome](std::string event) { outcome.events.push_back(std::move(event)); };
    const ScopedBeep beep([&record] { record("beep"); });
    // Events recorded before a throw stay in the outcome, which is how a test sees "count 10"
    // followed by a conversion failure. Other exception types pass through to the caller.
    try {
        ReadNumbers(
            fileNameText, positionText, [&record](const std::string& text) { record("count " + text); },
            [&record](const std::string& text) { record("result " + text); });
    } catch (const EInOutError& failure) {
        outcome.failure = "EInOutError " + std::to_string(failure.ErrorCode()) + " " + failure.Message();
    } catch (const EConvertError& failure) {
        outcome.failure = "EConvertError " + failure.Message();
    }
    return outcome;
}

std::string Describe(const RequestOutcome& outcome)
{
    std::string text;
    for (const auto& event : outcome.events)
        text += event + "; ";
    return text + outcome.failure;
}
