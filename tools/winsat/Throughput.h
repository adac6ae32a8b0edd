// Timing work that runs in chunks on one or more threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace winsat {

// One thread's share of a throughput test: each call processes one chunk
// (a few milliseconds of work) and returns the bytes it handled.
class ChunkWorker {
public:
    virtual ~ChunkWorker() = default;
    virtual std::uint64_t processChunk() = 0;
};

// Makes a worker; called on the thread that will use it, so its buffers are
// that thread's own memory.
using WorkerFactory = std::function<std::unique_ptr<ChunkWorker>()>;

struct Throughput {
    double megabytesPerSecond = 0;  // 10^6 bytes per second
    std::uint64_t bytes = 0;
    double seconds = 0;
    int threads = 0;
};

// Runs `threads` workers at once, each until `duration` has passed, and
// returns the best of `rounds` rounds: the bytes of all threads over the time
// from the common start to the end of the last thread.
Throughput measureThroughput(int threads, std::chrono::milliseconds duration, int rounds, const WorkerFactory& factory);

// The processors this process may run on (its affinity), at least 1.
int availableThreads();

using SteadyClock = std::chrono::steady_clock;

inline double secondsBetween(SteadyClock::time_point from, SteadyClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace winsat
