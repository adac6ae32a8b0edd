#include "util/WinVersion.h"

#include "util/DiagnosticLog.h"
#include "util/SystemError.h"

namespace {

constexpr std::uint32_t Windows9xPlatform = 1;
constexpr std::uint32_t WindowsNtPlatform = 2;
constexpr std::uint32_t LastWindows10Build = 21000;

std::uint8_t Windows9xClass(const platform::VersionRecord& v)
{
    if (v.major != 4)
        return winclass::Unknown;
    switch (v.minor) {
    case 0:
        return winclass::Win95;
    case 10:
        return v.csdVersion.size() >= 2 && v.csdVersion[1] == u'A' ? winclass::Win98SE : winclass::Win98;
    case 90:
        return winclass::WinME;
    default:
        return winclass::Unknown;
    }
}

std::uint8_t WindowsNtClass(const platform::VersionRecord& v)
{
    if (v.major <= 4)
        return winclass::NT4;
    if (v.major == 5)
        return v.minor == 0 ? winclass::Win2000 : v.minor == 1 ? winclass::WinXP : winclass::Unknown;
    if (v.major == 6) {
        switch (v.minor) {
        case 0: return winclass::Vista;
        case 1: return winclass::Win7;
        case 2: return winclass::Win8;
        case 3: return winclass::Win81;
        case 4: return winclass::Win10;
        default: return winclass::Unknown;
        }
    }
    if (v.major == 10 && v.minor == 0)
        return v.build <= LastWindows10Build ? winclass::Win10 : winclass::Win11;
    return winclass::Unknown;
}

QString Windows9xText(const platform::VersionRecord& v, const QString& servicePack)
{
    const QString trimmed = servicePack.trimmed();
    switch (v.minor) {
    case 0:
        return trimmed == QLatin1String("B") ? QStringLiteral("95 OSR 2") : QStringLiteral("95");
    case 10:
        return trimmed == QLatin1String("A") ? QStringLiteral("98 SE") : QStringLiteral("98");
    case 90:
        return QStringLiteral("ME");
    default:
        return QStringLiteral("?");
    }
}

// The NT names; a later, more precise match replaces an earlier one.
QString WindowsNtText(const platform::VersionRecord& v, const QString& servicePack)
{
    QString text = QStringLiteral("?");
    const auto name = [&](const char* prefix) { text = QLatin1String(prefix) + servicePack; };
    if (v.major == 3) name("NT 3 ");
    if (v.major == 4) name("NT 4 ");
    if (v.major == 5) name("2000 ");
    if (v.major == 5 && v.minor == 1) name("XP ");
    if (v.major == 6 && v.minor == 0) name("Vista ");
    if (v.major == 6 && v.minor == 1) name("7 ");
    if (v.major == 6 && v.minor == 2) name("8 ");
    if (v.major == 6 && v.minor == 3) name("8.1 ");
    if (v.major == 6 && v.minor == 4) name("10 ");
    if (v.major == 10 && v.minor == 0) {
        name("10 ");
        if (v.build > LastWindows10Build) name("11 ");
    }
    return text + QStringLiteral(" Build(") + QString::number(v.build) + QLatin1Char(')');
}

}  // namespace

std::uint8_t GetWinVersionClassOf(const platform::VersionRecord& version)
{
    if (!version.ok)
        return winclass::Unknown;
    if (version.platformId == Windows9xPlatform)
        return Windows9xClass(version);
    if (version.platformId == WindowsNtPlatform)
        return WindowsNtClass(version);
    return winclass::Unknown;
}

QString GetWinVersionTextOf(const platform::VersionRecord& version)
{
    const QString servicePack = QString::fromStdU16String(version.csdVersion);
    if (version.platformId == Windows9xPlatform && version.major == 4)
        return Windows9xText(version, servicePack);
    if (version.platformId == WindowsNtPlatform)
        return WindowsNtText(version, servicePack);
    return QStringLiteral("?");
}

std::uint8_t GetWinVersionClass()
{
    return GetWinVersionClassOf(platform::queryVersion());
}

QString GetWinVersionText()
{
    if (platform::isLinuxWithoutSimulatedWindows())
        return QString::fromStdU16String(platform::distributionName());
    try {
        return GetWinVersionTextOf(platform::queryVersion());
    } catch (...) {
        WriteLog(QStringLiteral("Err - WinVer failed."));
        return QStringLiteral("?");
    }
}

QString GetOperatingSystemName()
{
    if (platform::isLinuxWithoutSimulatedWindows())
        return GetWinVersionText();
    return QStringLiteral("Windows ") + GetWinVersionText();
}

bool IsRunningUnderWow64()
{
    const platform::Wow64Answer answer = platform::queryWow64();
    return answer.known && answer.isWow64;
}

QString GetSystemDirPath()
{
    return QString::fromStdU16String(platform::withTrailingDelimiter(platform::systemDirectory()));
}

QString GetNativeSystemDir()
{
    if (!IsRunningUnderWow64())
        return GetSystemDirPath();
    const std::u16string windowsFolder = platform::windowsDirectory();
    if (windowsFolder.empty())
        throw SystemError(QString::fromStdU16String(platform::lastErrorText()));
    const std::u16string native = platform::withTrailingDelimiter(windowsFolder) + platform::nativeSystemAlias();
    return QString::fromStdU16String(platform::withTrailingDelimiter(native));
}
