// The last guard of a program's main: an error that escapes the start-up or
// the event loop is shown to the user instead of ending the program in the
// runtime's abort.
#pragma once

#include <functional>

namespace varnel::platform::qt {

// Runs run and returns what it returns; when it raises an exception, shows
// its text in an error box and returns 1.
int RunShowingErrors(const std::function<int()>& run);

}  // namespace varnel::platform::qt
