#pragma once
// What SDL keeps per thread and per process that the engine's other layers
// ask about without including SDL.

namespace engine {

// Whether this thread has a current GL context (SDL made every context the
// engine draws with). GL calls without one are undefined.
bool HasCurrentGlContext();

// Frees what SDL keeps for this thread, such as its last error text, which
// SDL frees by itself only on threads it made. A thread of ours that opened
// fonts or sounds calls it before it ends.
void ReleaseSdlThreadState();

}  // namespace engine
