// The Windows versions that Wine 8 can report, with the record that
// platform::queryVersion must give for each and the class and text that
// GetWinVersionClassOf / GetWinVersionTextOf make of it. The Windows test
// program checks the record under Wine; a Linux test reads the record the
// program prints and checks class and text. Qt-free, so that the MinGW build
// can include it.
#pragma once

#include <cstdint>
#include <string_view>

namespace cases {

struct WineVersionCase {
    const char* wineName;  // Wine's name of the version (winecfg, AppDefaults)
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t build;
    std::uint32_t platformId;
    std::u16string_view servicePack;
    const char* recordText;  // the record as platform::parseSimulatedVersion reads it
    int versionClass;
    std::u16string_view versionText;
};

// The 9x versions keep their version in the high word of the build number, as
// those systems did (4.10 build 2222 is 0x040A08AE); neither the class nor the
// text of a 9x version uses the build. The 9x service-pack text keeps its
// blanks.
inline constexpr WineVersionCase wineVersionCases[] = {
    {"win10", 10, 0, 18362, 2, u"", "10.0.18362.2", 12, u"10  Build(18362)"},
    {"win81", 6, 3, 9600, 2, u"", "6.3.9600.2", 11, u"8.1  Build(9600)"},
    {"win8", 6, 2, 9200, 2, u"", "6.2.9200.2", 10, u"8  Build(9200)"},
    {"win7", 6, 1, 7601, 2, u"Service Pack 1", "6.1.7601.2 Service Pack 1", 9, u"7 Service Pack 1 Build(7601)"},
    {"vista", 6, 0, 6002, 2, u"Service Pack 2", "6.0.6002.2 Service Pack 2", 8,
     u"Vista Service Pack 2 Build(6002)"},
    // 5.2 (XP x64, Server 2003) has no class of its own and is named as 2000.
    {"winxp64", 5, 2, 3790, 2, u"Service Pack 2", "5.2.3790.2 Service Pack 2", 0,
     u"2000 Service Pack 2 Build(3790)"},
    {"winxp", 5, 1, 2600, 2, u"Service Pack 3", "5.1.2600.2 Service Pack 3", 7, u"XP Service Pack 3 Build(2600)"},
    {"win2k", 5, 0, 2195, 2, u"Service Pack 4", "5.0.2195.2 Service Pack 4", 6,
     u"2000 Service Pack 4 Build(2195)"},
    {"nt40", 4, 0, 1381, 2, u"Service Pack 6a", "4.0.1381.2 Service Pack 6a", 4,
     u"NT 4 Service Pack 6a Build(1381)"},
    {"winme", 4, 90, 0x045A0BB8u, 1, u" ", "4.90.73010104.1  ", 5, u"ME"},
    {"win98", 4, 10, 0x040A08AEu, 1, u" A ", "4.10.67766446.1  A ", 3, u"98 SE"},
    {"win95", 4, 0, 0x040003B6u, 1, u"", "4.0.67109814.1", 1, u"95"},
};

}  // namespace cases
