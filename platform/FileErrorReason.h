#pragma once
// The reason a file could not be opened, read or written, as the user reads it: the common system
// errors in Japanese, any other in the system's own words.

#include <string>

namespace platform {

// CP932 text for an errno value.
std::string FileErrorReason(int err);

} // namespace platform
