// The version record, folders, WOW64 test, error texts, user name, tick count
// and the shell functions' refusals.
#include "WinCases.h"
#include "WinTestSupport.h"
#include "platform/platform.h"
#include "platform/text_fold.h"
#include "platform/cases/AddressCases.h"
#include "platform/cases/DelimiterCases.h"
#include "platform/cases/WineVersionCases.h"

#include <cstdlib>
#include <cstring>

namespace wintest {

namespace {

// "major.minor.build.platform[ service pack]", as parseSimulatedVersion reads it.
std::string recordText(const platform::VersionRecord& record)
{
    std::string text = std::to_string(record.major) + "." + std::to_string(record.minor) + "." +
                       std::to_string(record.build) + "." + std::to_string(record.platformId);
    if (!record.csdVersion.empty())
        text += " " + platform::toUtf8(record.csdVersion);
    return text;
}

std::u16string environmentVariable(const wchar_t* name)
{
    wchar_t buffer[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
    return length < 1024 ? fromWide(std::wstring_view(buffer, length)) : std::u16string();
}

bool isFolder(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool sameIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    return platform::foldCase(a) == platform::foldCase(b);
}

void foldersAreTheSystemFolders()
{
    const std::u16string windows = platform::windowsDirectory();
    const std::u16string system = platform::systemDirectory();
    CHECK(isFolder(windows));
    CHECK(isFolder(system));
    CHECK(!windows.empty() && windows.back() != u'\\');
    CHECK(!system.empty() && system.back() != u'\\');
    // %SystemRoot% names the Windows folder; a 64-bit program sees the
    // native System32 folder in it.
    CHECK(sameIgnoringCase(windows, environmentVariable(L"SystemRoot")));
    CHECK(sameIgnoringCase(system, windows + u"\\system32"));
    CHECK(isFolder(windows + u"\\system32"));
    CHECK_EQ(platform::nativeSystemAlias(), std::u16string(u"Sysnative"));
}

void fixedAnswersAreWindowsOnes()
{
    CHECK(!platform::isLinuxWithoutSimulatedWindows());
    CHECK(platform::distributionName().empty());
    CHECK_EQ(platform::assessmentToolFileName(), std::u16string(u"winsat.exe"));
    CHECK_EQ(platform::programFileName(), std::u16string(u"OmbrelWEI.exe"));
    TempFolder folder;
    REQUIRE(folder.isValid());
    const std::u16string osRelease = folder.filePath(u"os-release");
    REQUIRE(writeFile(osRelease, "PRETTY_NAME=\"Testix 7\"\r\n"));
    CHECK_EQ(platform::readDistributionName({platform::toUtf8(osRelease)}), std::u16string(u"Testix 7"));
}

void sixtyFourBitProgramIsNotWow64()
{
    const platform::Wow64Answer answer = platform::queryWow64();
    CHECK(answer.known);
    CHECK(!answer.isWow64);
}

void programDirectoryHoldsTheProgram()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::u16string program = fromWide(path);
    const std::u16string folder = platform::programDirectory();
    CHECK(!folder.empty() && folder.back() != u'\\');
    CHECK(sameIgnoringCase(folder + u"\\", program.substr(0, program.find_last_of(u"\\/") + 1)));
    CHECK(isFolder(folder));
}

void trailingDelimiterIsTheSystemsOne()
{
    CHECK_EQ(platform::pathDelimiter(), u'\\');
    for (const cases::DelimiterCase& row : cases::delimiterCases) {
        check::Context context(row.row);
        CHECK_EQ(platform::withTrailingDelimiter(cases::withDelimiter(row.folder, u'\\')),
                 cases::withDelimiter(row.expected, u'\\'));
    }
    CHECK_EQ(platform::withTrailingDelimiter(u"C:\\"), std::u16string(u"C:\\"));
}

void lastErrorTextIsTheSystemsText()
{
    struct Row {
        DWORD code;
        bool known;
    };
    for (const Row row : {Row{ERROR_FILE_NOT_FOUND, true}, Row{ERROR_ACCESS_DENIED, true}, Row{0x2FFFFFFFu, false}}) {
        check::Context context("error " + std::to_string(row.code));
        SetLastError(row.code);
        const std::u16string text = platform::lastErrorText();
        CHECK(!text.empty());
        CHECK(text.back() != u'\n' && text.back() != u'\r' && text.back() != u' ');
        const std::u16string numbered = platform::fromUtf8("Error " + std::to_string(row.code));
        CHECK_EQ(text == numbered, !row.known);
    }
}

void userNameIsTheLoggedOnUser()
{
    const std::u16string name = platform::userName();
    CHECK(!name.empty());
    wchar_t buffer[257] = {};
    DWORD size = 257;
    REQUIRE(GetUserNameW(buffer, &size));
    CHECK_EQ(name, fromWide(buffer));
    CHECK(sameIgnoringCase(name, environmentVariable(L"USERNAME")));
}

void tickCountIsTheSystemsAndAdvances()
{
    const DWORD systemBefore = GetTickCount();
    const std::uint32_t before = platform::tickCount();
    platform::sleepMilliseconds(50);
    const std::uint32_t after = platform::tickCount();
    const DWORD systemAfter = GetTickCount();
    CHECK(before - systemBefore < 0x80000000u);  // not behind the system's count
    CHECK(systemAfter - after < 0x80000000u);    // not ahead of it
    // The system's count moves in steps of up to a timer interrupt (15.6 ms).
    CHECK(after - before >= 50 - 16);
    CHECK(after - before < 0x80000000u);
}

// Only the addresses of the shared table that may be opened are; no other
// reaches the shell. (The openable ones are not opened: that would start a
// browser.)
void shellOpensOnlyOpenableAddresses()
{
    for (const cases::AddressCase& row : cases::addressCases) {
        check::Context context(row.row);
        const std::u16string address(row.address);
        CHECK_EQ(platform::isOpenableAddress(address), row.openable);
        if (!row.openable)
            CHECK(!platform::shellOpen(address));
    }
    std::u16string error;
    CHECK(!platform::shellRunAs(nullptr, u"C:\\no such folder\\no such program.exe", u"", error));
    CHECK(!error.empty());
}

}  // namespace

int checkReportedVersion(const char* wineName)
{
    const cases::WineVersionCase* expected = nullptr;
    for (const cases::WineVersionCase& row : cases::wineVersionCases) {
        if (std::strcmp(row.wineName, wineName) == 0)
            expected = &row;
    }
    if (!expected) {
        std::fprintf(stderr, "No version named %s in the table\n", wineName);
        return 2;
    }
    const platform::VersionRecord record = platform::queryVersion();
    std::fprintf(stdout, "record: %s\n", recordText(record).c_str());
    CHECK(record.ok);
    CHECK_EQ(record.major, expected->major);
    CHECK_EQ(record.minor, expected->minor);
    CHECK_EQ(record.build, expected->build);
    CHECK_EQ(record.platformId, expected->platformId);
    CHECK_EQ(record.csdVersion, std::u16string(expected->servicePack));
    CHECK_EQ(recordText(record), std::string(expected->recordText));
    return check::failureCount() == 0 ? 0 : 1;
}

void addSystemCases(std::vector<check::Case>& cases)
{
    const char* group = "system";
    cases.push_back({group, "fixed answers are Windows ones", fixedAnswersAreWindowsOnes});
    cases.push_back({group, "folders are the system folders", foldersAreTheSystemFolders});
    cases.push_back({group, "a 64-bit program is not under WOW64", sixtyFourBitProgramIsNotWow64});
    cases.push_back({group, "the program folder holds the program", programDirectoryHoldsTheProgram});
    cases.push_back({group, "trailing delimiter is the system's one", trailingDelimiterIsTheSystemsOne});
    cases.push_back({group, "last error text is the system's text", lastErrorTextIsTheSystemsText});
    cases.push_back({group, "user name is the logged-on user", userNameIsTheLoggedOnUser});
    cases.push_back({group, "tick count is the system's and advances", tickCountIsTheSystemsAndAdvances});
    cases.push_back({group, "shell opens only openable addresses", shellOpensOnlyOpenableAddresses});
}

}  // namespace wintest
