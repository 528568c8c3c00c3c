#pragma once
// Ends the process at once, once the caller has put on disk everything that
// has to be there. Taking a window, its GL context and the driver's threads,
// an audio device and a world's memory down piece by piece costs tens of
// milliseconds (the driver joins its threads and unloads itself); the
// operating system takes all of it back when the process ends.

namespace engine {

// Flushes the standard streams (C and C++), then ends the process with
// `status` without running destructors or exit handlers. Files the caller
// leaves open are closed by the system with what was written to them; locks
// on them are released. Under the address sanitizer the leak check runs
// first, on what is unreachable at this point.
[[noreturn]] void EndProcessNow(int status);

}  // namespace engine
