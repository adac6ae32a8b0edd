// Process trees on POSIX: a process group led by the child, guarded by a
// keeper process that kills the group once the program has closed the tree
// or ended.
#include "platform/process_tree.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>

namespace platform {

namespace {

// The exit code of a child whose program died before it could be tied to it.
constexpr int ProgramGoneExitCode = 127;

// The highest descriptor number to close when close_range is missing.
constexpr int DescriptorLimitFallback = 1 << 20;

void ignoreSignal(int signalNumber)
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigaction(signalNumber, &action, nullptr);
}

bool closeRange(unsigned first, unsigned last)
{
#ifdef SYS_close_range
    return syscall(SYS_close_range, first, last, 0u) == 0;
#else
    (void)first;
    (void)last;
    return false;
#endif
}

// Closes every descriptor but `keep`, so that the keeper holds none of the
// program's pipes, sockets and files open after the program has ended.
void closeAllDescriptorsBut(int keep)
{
    const bool closedBelow = keep == 0 || closeRange(0, static_cast<unsigned>(keep) - 1);
    if (closedBelow && closeRange(static_cast<unsigned>(keep) + 1, ~0u))
        return;
    rlimit limit {};
    int last = DescriptorLimitFallback;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < static_cast<rlim_t>(DescriptorLimitFallback))
        last = static_cast<int>(limit.rlim_cur);
    for (int descriptor = 0; descriptor < last; ++descriptor) {
        if (descriptor != keep)
            ::close(descriptor);
    }
}

// The keeper, in the child of fork: only async-signal-safe calls. It joins
// the group, waits until no one holds the pipe's writing end any more (the
// program closed the tree or ended) and then kills the group, itself included.
[[noreturn]] void runKeeper(int readEnd, int writeEnd, pid_t group)
{
    ::close(writeEnd);
    ignoreSignal(SIGTERM);  // the polite stop is meant for the tool
    ignoreSignal(SIGINT);
    ignoreSignal(SIGHUP);
    if (setpgid(0, group) != 0)
        _exit(0);  // the group has ended already: nothing to guard
    closeAllDescriptorsBut(readEnd);
    char byte = 0;
    while (read(readEnd, &byte, 1) < 0 && errno == EINTR) {
    }
    kill(0, SIGKILL);
    _exit(0);
}

void reap(pid_t child)
{
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

ProcessTree::~ProcessTree()
{
    close();
}

void ProcessTree::prepareChild(std::int64_t programId, bool endWithForkingThread) noexcept
{
    setpgid(0, 0);
#ifdef __linux__
    if (endWithForkingThread)
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#else
    (void)endWithForkingThread;
#endif
    if (getppid() != static_cast<pid_t>(programId))
        _exit(ProgramGoneExitCode);
}

std::uint32_t ProcessTree::creationFlags()
{
    return 0;
}

bool ProcessTree::adopt(std::int64_t processId)
{
    close();
    if (processId <= 0)
        return false;
    const auto group = static_cast<pid_t>(processId);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const pid_t keeper = fork();
    if (keeper == 0)
        runKeeper(ends[0], ends[1], group);
    ::close(ends[0]);
    if (keeper < 0) {
        ::close(ends[1]);
        return false;
    }
    group_ = group;
    keeper_ = keeper;
    keeperPipe_ = ends[1];
    return true;
}

bool ProcessTree::isOpen() const
{
    return keeper_ > 0;
}

bool ProcessTree::requestExit()
{
    return isOpen() && kill(-group_, SIGTERM) == 0;
}

void ProcessTree::terminate()
{
    if (isOpen())
        kill(-group_, SIGKILL);
    close();
}

void ProcessTree::close()
{
    if (!isOpen())
        return;
    ::close(keeperPipe_);
    reap(keeper_);
    group_ = 0;
    keeper_ = 0;
    keeperPipe_ = -1;
}

}  // namespace platform
