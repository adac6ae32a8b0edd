// Waits that keep the user interface alive: they sleep in short slices and
// handle all pending window messages between them, so timers and clicks run
// to their end inside the wait.
#pragma once

#include <cstdint>
#include <functional>

// Waits in 100 ms slices; at least one slice is always slept.
void WaitPumping(std::uint32_t milliseconds);

// Waits in 2 ms slices; at least one slice is always slept.
void WaitPumpingFine(std::uint32_t milliseconds);

namespace pumpingwait {

// True when the 32-bit tick count `now` is at or beyond `deadline`. The two
// are compared by their wrapping distance, so a deadline that lies past the
// 32-bit wrap-around is not taken as already reached.
bool DeadlineReached(std::uint32_t now, std::uint32_t deadline);

// The clock and the message pump that a wait uses; tests replace them.
struct WaitServices {
    std::function<std::uint32_t()> tickCount;
    std::function<void(std::uint32_t)> sleep;
    std::function<void()> handleMessages;
    std::function<bool()> isTerminating;
};

// The real services: the system tick count, a plain sleep, the Qt event loop
// and the application's terminate flag.
WaitServices SystemServices();

// The loop behind both waits. Returns the number of slices slept.
int WaitInSlices(std::uint32_t milliseconds, std::uint32_t slice, const WaitServices& services);

}  // namespace pumpingwait
