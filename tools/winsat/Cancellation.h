// Stopping a run on SIGINT and SIGTERM (the progress dialog's Cancel).
//
// The handler removes the files that a run has in the making (the temporary
// assessment file) and ends the process at once with 128 + the signal number:
// the dialog kills the tool if it has not ended 250 ms after asking, so
// cleaning up in the handler itself is the only way that is always in time.
// The disk test's file is unlinked as soon as it is open, so not even a kill
// can leave it behind.
#pragma once

#include <string>

namespace winsat::cancellation {

// Installs the handlers for SIGINT and SIGTERM.
void install();

// While a slot holds a path, a cancel removes that file. Up to four slots.
enum class Slot { AssessmentFile = 0, DiskTestFile = 1, ProbeFile = 2 };
void removeOnCancel(Slot slot, const std::string& path);
void keepOnCancel(Slot slot);

// Holds a cancel back for its lifetime, so that a step that must not be cut
// in two (renaming the finished assessment into place and arming its removal)
// runs to its end. Keep it to a few system calls: the dialog kills the tool
// if it has not ended soon after a cancel. A signal that arrives meanwhile, on
// whichever thread, is acted on when the section ends.
class DeferredCancel {
public:
    DeferredCancel();
    ~DeferredCancel();
    DeferredCancel(const DeferredCancel&) = delete;
    DeferredCancel& operator=(const DeferredCancel&) = delete;
};

}  // namespace winsat::cancellation
