#pragma once

#include <string>
#include <string_view>
#include <vector>

// What one ReadNumbers call did, in the order it did it: "count <text>", "result <text>" and
// "beep" events, then the failure that stopped it, if any, as "<kind> <code> <message>".
struct RequestOutcome {
    std::vector<std::string> events;
    std::string failure;
};

RequestOutcome RunRequest(std::string_view fileNameText, std::string_view positionText);

// The events and the failure on one line, for a child process to hand back: "count 2; EInOutError ...".
std::string Describe(const RequestOutcome& outcome);
