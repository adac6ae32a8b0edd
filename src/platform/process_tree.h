// A child process of the program together with every process it starts, so
// that they can be stopped as one and do not outlive the program.
//
// POSIX: a small keeper process, forked by the program before the child,
// leads a process group of its own, which the child joins before it runs its
// program, and the child's children with it. The keeper waits on a pipe whose
// only writer is the program: when the program closes the tree, or ends in
// any way (even killed, even while the child is still starting), the pipe
// reports its end and the keeper kills the whole group, itself included.
// While the keeper lives, the group's number cannot be taken by another
// group, so signalling the group is safe. The child itself also gets SIGKILL
// as soon as the program is gone (Linux: the parent-death signal).
//
// Windows: the child is started suspended, placed in a job object that kills
// its processes when its last handle closes, and then let run; its children
// are born into the same job. The program holds the only handle, which the
// system closes when the program ends.
#pragma once

#include <cstdint>

namespace platform {

class ProcessTree {
public:
    ProcessTree() = default;
    // Closes the tree (see close()).
    ~ProcessTree();
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    // Closes a tree still open and sets up the next one, before its child
    // starts. POSIX: starts the keeper and returns the process group that the
    // child must join (prepareChild), or 0 when no keeper could be started.
    // Windows: returns 0.
    std::int64_t prepareStart();

    // POSIX: called in the child between fork and exec, so it makes only
    // async-signal-safe calls. Joins `group` (prepareStart), or leads a
    // group of its own when there is none to join; with
    // `endWithForkingThread` (Linux) asks for SIGKILL when the thread that
    // forked the child ends, which is the program's end when that thread is
    // the main thread; and ends the child at once when its parent is no
    // longer `programId` (the program died before the request took hold).
    // Windows: does nothing.
    static void prepareChild(std::int64_t programId, bool endWithForkingThread, std::int64_t group) noexcept;

    // The creation flags that the child must be started with. Windows:
    // CREATE_SUSPENDED, so that adopt() can place it in the job before it
    // starts anything. POSIX: 0.
    static std::uint32_t creationFlags();

    // Takes the started child as the head of the tree. Windows: places the
    // child in a new job and lets it run (it runs even when this fails); a
    // tree still open is closed first. POSIX: checks that the child has
    // joined the group of prepareStart. False when the tree could not be set
    // up: it is closed, and the child must be stopped by its process id.
    bool adopt(std::int64_t processId);

    // True from a successful adopt() until close() or terminate().
    bool isOpen() const;

    // Asks every process of the tree to end by itself, and returns at once.
    // POSIX: SIGTERM to the group (the keeper ignores it). Windows: WM_QUIT to
    // the threads that own top-level windows of the job's processes. False
    // when the tree is closed or nothing was reached.
    bool requestExit();

    // Ends every process of the tree at once (SIGKILL to the group /
    // TerminateJobObject) and closes the tree.
    void terminate();

    // Ends whatever still runs in the tree and forgets it. POSIX: the keeper,
    // told through its pipe, kills the group and is reaped. Windows: the
    // job's handle is closed.
    void close();

private:
#ifdef _WIN32
    void* job_ = nullptr;
#else
    int keeper_ = 0;       // the keeper's process id, also the group's number
    int keeperPipe_ = -1;  // the program's end of the keeper's pipe
#endif
};

}  // namespace platform
