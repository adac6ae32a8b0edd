// The disk assessment: sequential write and read in 64 KiB blocks and random
// reads of 16 KiB blocks at queue depth 1, on a test file in a folder of the
// disk to assess, with the page cache bypassed (O_DIRECT).
#pragma once

#include "Console.h"
#include "Figures.h"
#include "RunProfile.h"

#include <cstdint>
#include <string>

namespace winsat {

DiskFigures assessDisk(const std::string& folder, const RunProfile& profile, const Console& console);

// The size of the test file: the profile's size, but no more than half of
// the free space less a margin for everyone else. Throws ToolError
// (DiskTestFailed) when that is below the profile's floor (a full disk).
std::uint64_t diskTestFileBytes(std::uint64_t freeBytes, const RunProfile& profile);

// The name of the file system that holds a folder ("ext4", "tmpfs", ...),
// or empty when it is not one this tool knows.
std::string fileSystemName(const std::string& folder);

// The model of the block device that holds a folder, as sysfs gives it, and
// whether it rotates; empty where the system does not say (virtual disks).
struct DeviceFacts {
    std::string model;
    bool rotational = false;
};
DeviceFacts deviceFacts(const std::string& folder);

}  // namespace winsat
