// The memory assessment: sustained bandwidth of a STREAM-style triad
// (a[i] = b[i] + s * c[i]) over three arrays far larger than the last-level
// cache, on every thread the process may use.
#pragma once

#include "Console.h"
#include "Figures.h"
#include "RunProfile.h"

#include <cstdint>
#include <string>

namespace winsat {

MemoryFigures assessMemory(const RunProfile& profile, const Console& console);

// Facts of /proc/meminfo and the cache description in sysfs.
struct MemoryFacts {
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
    std::uint64_t lastLevelCacheBytes = 0;
};
MemoryFacts readMemoryFacts();

// The size of each triad array: four times the last-level cache within the
// profile's floor and ceiling, and no more than a sixth of the available
// memory (the three arrays then take at most half of it). Throws a ToolError
// (NotEnoughMemory) when the arrays would not be larger than the cache and the
// floor.
std::uint64_t triadArrayBytes(const MemoryFacts& facts, const RunProfile& profile);

}  // namespace winsat
