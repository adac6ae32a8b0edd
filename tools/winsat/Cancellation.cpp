#include "Cancellation.h"

#include "ExitCode.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace winsat::cancellation {
namespace {

constexpr std::size_t SlotCount = 4;
constexpr std::size_t PathCapacity = 4096;

// Paths live in fixed buffers: the handler may only use async-signal-safe
// calls, so it reads them without locks. A slot is published by its flag.
struct PathSlot {
    std::atomic<bool> armed{false};
    char path[PathCapacity] = {};
};
std::array<PathSlot, SlotCount> slots;

void writeMessage(const char* text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

std::atomic<bool> deferring{false};
std::atomic<int> deferredSignal{0};

[[noreturn]] void cancelNow(int signalNumber)
{
    for (PathSlot& slot : slots) {
        if (slot.armed.load())
            ::unlink(slot.path);
    }
    writeMessage("winsat: the assessment was cancelled.\n");
    ::_exit(CancelledExitBase + signalNumber);
}

extern "C" void onCancelSignal(int signalNumber)
{
    if (deferring.load()) {
        deferredSignal.store(signalNumber);
        // The section may have ended (on another thread) between the test and
        // the store; then nobody else will act on the signal.
        if (deferring.load() || deferredSignal.exchange(0) == 0)
            return;
    }
    cancelNow(signalNumber);
}

}  // namespace

void install()
{
    struct sigaction action {};
    action.sa_handler = onCancelSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void removeOnCancel(Slot slot, const std::string& path)
{
    PathSlot& target = slots[static_cast<std::size_t>(slot)];
    target.armed.store(false);
    const std::size_t length = std::min(path.size(), PathCapacity - 1);
    std::memcpy(target.path, path.data(), length);
    target.path[length] = '\0';
    target.armed.store(length == path.size());
}

void keepOnCancel(Slot slot)
{
    slots[static_cast<std::size_t>(slot)].armed.store(false);
}

DeferredCancel::DeferredCancel()
{
    deferring.store(true);
}

DeferredCancel::~DeferredCancel()
{
    deferring.store(false);
    if (const int signalNumber = deferredSignal.exchange(0))
        cancelNow(signalNumber);
}

}  // namespace winsat::cancellation
