/*
 * Keeps the installed handler in a function-local static made on first use; Report passes each
 * text to it, or else prints it and aborts.
 */
#include "platform/CheckFailure.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

CheckFailure::Handler& InstalledHandler()
{
    static CheckFailure::Handler handler;
    return handler;
}

} // namespace

void CheckFailure::SetHandler(Handler handler)
{
    InstalledHandler() = std::move(handler);
}

void CheckFailure::Report(const std::string& text)
{
    // An empty std::function tests false, so setting an empty handler brings back the abort.
    if (const Handler& handler = InstalledHandler()) {
        handler(text);
        return;
    }
    std::fprintf(stderr, "self-check failed:\n%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace platform
