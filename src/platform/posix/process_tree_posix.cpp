// Process trees on POSIX: a process group led by a keeper process, which the
// child joins and which kills the group once the program has closed the tree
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

// The keeper, in the child of fork: only async-signal-safe calls. It leads
// the group, waits until no one holds the pipe's writing end any more (the
// program closed the tree or ended) and then kills the group, itself included.
[[noreturn]] void runKeeper(int readEnd, int writeEnd)
{
    ::close(writeEnd);
    ignoreSignal(SIGTERM);  // the polite stop is meant for the tool
    ignoreSignal(SIGINT);
    ignoreSignal(SIGHUP);
    setpgid(0, 0);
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

std::int64_t ProcessTree::prepareStart()
{
    close();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return 0;
    const pid_t keeper = fork();
    if (keeper == 0)
        runKeeper(ends[0], ends[1]);
    ::close(ends[0]);
    if (keeper < 0) {
        ::close(ends[1]);
        return 0;
    }
    // The keeper makes itself a group leader too, but the child may ask to
    // join before the keeper has come that far.
    setpgid(keeper, keeper);
    keeper_ = keeper;
    keeperPipe_ = ends[1];
    return keeper;
}

void ProcessTree::prepareChild(std::int64_t programId, bool endWithForkingThread, std::int64_t group) noexcept
{
    if (group <= 0 || setpgid(0, static_cast<pid_t>(group)) != 0)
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
    if (isOpen() && processId > 0 && getpgid(static_cast<pid_t>(processId)) == keeper_)
        return true;
    close();
    return false;
}

bool ProcessTree::isOpen() const
{
    return keeper_ > 0;
}

bool ProcessTree::requestExit()
{
    return isOpen() && kill(-keeper_, SIGTERM) == 0;
}

void ProcessTree::terminate()
{
    if (isOpen())
        kill(-keeper_, SIGKILL);
    close();
}

void ProcessTree::close()
{
    if (!isOpen())
        return;
    ::close(keeperPipe_);
    reap(keeper_);
    keeper_ = 0;
    keeperPipe_ = -1;
}

}  // namespace platform
