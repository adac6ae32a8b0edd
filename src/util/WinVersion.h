// The running Windows (or, on Linux without a simulated Windows, the
// distribution): its version class and its name-and-build text, the WOW64
// test and the system folders.
#pragma once

#include "platform/platform.h"

#include <QString>
#include <cstdint>

// Windows version classes, as GetWinVersionClass returns them.
namespace winclass {
enum : std::uint8_t {
    Unknown = 0,
    Win95 = 1,
    Win98 = 2,
    Win98SE = 3,
    NT4 = 4,
    WinME = 5,
    Win2000 = 6,
    WinXP = 7,
    Vista = 8,
    Win7 = 9,
    Win8 = 10,
    Win81 = 11,
    Win10 = 12,
    Win11 = 13,
};
}  // namespace winclass

// The class (0 to 13) of a version record; 0 when the query failed or no
// known Windows matches.
std::uint8_t GetWinVersionClassOf(const platform::VersionRecord& version);

// The name, service-pack text and build of a version record, e.g.
// "10  Build(19045)" or "7 Service Pack 1 Build(7601)"; "?" when unknown.
QString GetWinVersionTextOf(const platform::VersionRecord& version);

// The same for the running system. On Linux without a simulated Windows
// version (platform::isLinuxWithoutSimulatedWindows) the class is 0 and the
// text is the distribution's name, e.g. "Debian GNU/Linux 12 (bookworm)".
std::uint8_t GetWinVersionClass();
QString GetWinVersionText();

// The running system as the log names it: "Windows " and the version text,
// or the distribution's name alone on Linux without a simulated Windows.
QString GetOperatingSystemName();

// True only when the WOW64 test succeeds and reports a 32-bit process on
// 64-bit Windows.
bool IsRunningUnderWow64();

// The System32 folder with a trailing delimiter, or the empty text.
QString GetSystemDirPath();

// The folder of the native system programs, with a trailing delimiter: under
// WOW64 the Windows folder followed by "Sysnative", else GetSystemDirPath.
// Throws SystemError when the Windows folder cannot be found under WOW64.
QString GetNativeSystemDir();
