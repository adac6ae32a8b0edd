// The application's "told to terminate" flag, which waits and long-running
// handlers check so that the program can end from inside them.
#pragma once

namespace termination {

// Asks the application to end: sets the flag and leaves the event loops
// without closing any window (no window gets a close event).
void RequestTerminate();

// True once RequestTerminate ran or the application is shutting down.
bool IsTerminating();

// Tests clear the flag between cases.
void ResetForTesting();

}  // namespace termination
