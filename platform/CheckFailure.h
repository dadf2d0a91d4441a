#pragma once
// Where the checked build's self-checks report what they found: a handler the process installs
// (the test programs turn a report into a failure of the running test), else the text on the
// standard error and an abort, so that a fuzzer or a run without a handler stops at the first
// fault.

#include <functional>
#include <string>

namespace platform {

class CheckFailure
{
public:
    using Handler = std::function<void(const std::string&)>;
    // An empty handler restores the default (print and abort).
    static void SetHandler(Handler handler);
    static void Report(const std::string& text);
};

} // namespace platform
