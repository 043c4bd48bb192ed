#include "request_outcome.h"

#include "exceptions.h"
#include "message_beep.h"
#include "read_numbers.h"

#include <functional>
#include <utility>

namespace {

class TScopedBeep {
public:
    explicit TScopedBeep(std::function<void()> beep) : previous_(SetMessageBeep(std::move(beep))) {}
    ~TScopedBeep() { SetMessageBeep(std::move(previous_)); }
    TScopedBeep(const TScopedBeep&) = delete;
    TScopedBeep& operator=(const TScopedBeep&) = delete;

private:
    std::function<void()> previous_;
};

} // namespace

TRequestOutcome RunRequest(std::string_view fileNameText, std::string_view positionText)
{
    TRequestOutcome outcome;
    auto record = [&outcome](std::string event) { outcome.events.push_back(std::move(event)); };
    const TScopedBeep beep([&record] { record("beep"); });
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

std::string Describe(const TRequestOutcome& outcome)
{
    std::string text;
    for (const auto& event : outcome.events)
        text += event + "; ";
    return text + outcome.failure;
}
