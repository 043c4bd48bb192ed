#pragma once

#include <functional>
#include <string>

struct ChildOutcome {
    bool exitedNormally; // false when a signal ended it
    int exitCode;
    std::string output; // what the body returned, or what went wrong in it
};

// Runs body in a forked child and hands back what it returned. The child leaves with _exit, so it
// runs none of the parent's exit handlers or sanitizer leak checks. For what the test process must
// not do to itself: give up its privileges, use up its descriptors.
ChildOutcome RunInChild(const std::function<std::string()>& body);

// In a child running as root: become the unprivileged user "nobody", for whom permission bits
// count. As any other user it changes nothing: permission bits count already.
void DropRootPrivileges();
