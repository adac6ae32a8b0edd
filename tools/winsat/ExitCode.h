// The exit codes of the assessment tool; --help lists them.
#pragma once

namespace winsat {

enum class ExitCode : int {
    Success = 0,
    Failure = 1,            // an unexpected failure
    Usage = 2,              // an unknown command or option
    DataStoreNotWritable = 3,
    DiskTestFailed = 4,     // the disk test file could not be written or read (a full disk, an I/O error)
    NotEnoughMemory = 5,
    GraphicsUnavailable = 6,  // "winsat d3d" without an OpenGL context
};

// A run stopped by SIGINT or SIGTERM ends with 128 + the signal's number
// (130, 143), the shell's convention for a process ended by a signal.
constexpr int CancelledExitBase = 128;

inline int toInt(ExitCode code)
{
    return static_cast<int>(code);
}

}  // namespace winsat
