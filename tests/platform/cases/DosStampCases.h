// Local dates and times and their packed FAT stamps, shared by the Linux test
// of platform::packDosDateTime and the Windows test program, which also gives
// a file each packable time and checks the stamp the system reports.
// Qt-free, so that the MinGW build can include it.
#pragma once

#include <cstdint>

namespace cases {

struct DosStampCase {
    const char* row;
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    std::uint32_t stamp;  // 0: cannot be packed
    // Set when Wine's file time conversion gives another stamp, with the
    // reason and Wine's stamp.
    const char* wineDiffers = nullptr;
    std::uint32_t onWine = 0;
};

// Date word: (year-1980)<<9 | month<<5 | day; time word: hour<<11 |
// minute<<5 | second/2.
inline constexpr DosStampCase dosStampCases[] = {
    {"first moment", 1980, 1, 1, 0, 0, 0, 0x00210000u},
    {"last moment", 2107, 12, 31, 23, 59, 58, 0xFF9FBF7Du},
    {"last odd second", 2107, 12, 31, 23, 59, 59, 0xFF9FBF7Du},
    {"odd second rounds down", 2024, 3, 9, 18, 22, 41, 0x586992D4u},
    {"even second", 2024, 3, 9, 18, 22, 40, 0x586992D4u},
    {"leap day", 2000, 2, 29, 12, 0, 2, 0x285D6001u},
    {"year 1979", 1979, 12, 31, 23, 59, 59, 0u},
    {"year 2108", 2108, 1, 1, 0, 0, 0, 0u,
     "Wine's FileTimeToDosDateTime does not fail after 2107 as Windows documents: the year wraps to 1980",
     0x00210000u},
    {"month 0", 2000, 0, 1, 0, 0, 0, 0u},
    {"month 13", 2000, 13, 1, 0, 0, 0, 0u},
    {"day 0", 2000, 1, 0, 0, 0, 0, 0u},
    {"hour 24", 2000, 1, 1, 24, 0, 0, 0u},
    {"minute 60", 2000, 1, 1, 0, 60, 0, 0u},
    {"second 60", 2000, 1, 1, 0, 0, 60, 0u},
    {"negative second", 2000, 1, 1, 0, 0, -1, 0u},
};

}  // namespace cases
