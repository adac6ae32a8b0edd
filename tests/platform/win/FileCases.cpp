// The directory search with the system's wildcard rules, packed local time
// stamps, and reading regular files.
#include "WinCases.h"
#include "WinTestSupport.h"
#include "platform/platform.h"
#include "platform/cases/DosStampCases.h"
#include "platform/cases/SearchCases.h"
#include "platform/cases/WildcardCases.h"

#include <algorithm>

namespace wintest {

namespace {

// Joins the found names in sorted order with "|" between them, so the result does not depend on
// the order the search returns them. For example, entries b and a give "a|b", and no entries give
// the empty string.
std::u16string sortedNames(const std::vector<platform::FoundEntry>& entries)
{
    std::vector<std::u16string> names;
    for (const platform::FoundEntry& entry : entries)
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    std::u16string joined;
    for (const std::u16string& name : names)
        joined += (joined.empty() ? u"" : u"|") + name;
    return joined;
}

// Names that a file can have: not empty, no wildcard or reserved character,
// and no final dot or blank (which the system drops).
bool isFileName(std::u16string_view name)
{
    // A row whose name fails this test is checked only against matchesWildcard, since no file by
    // that name could be created for the search.
    return !name.empty() && name.size() < MAX_PATH && name.find_first_of(u"\\/:*?\"<>|") == std::u16string_view::npos &&
           name.back() != u'.' && name.back() != u' ';
}

void noteWineDifference(const char* row, const char* reason)
{
    // The row name is quoted so that names with blanks or punctuation stay readable in the output.
    note(std::string("Wine differs from Windows in \"") + row + "\": " + reason);
}

// Each row of the shared table, against matchesWildcard and against the
// system's search in a folder that holds only the row's file.
void wildcardRulesHoldInTheSystemsSearch()
{
    const bool wine = runningUnderWine();
    for (const cases::WildcardCase& row : cases::wildcardCases) {
        // Every failure below is prefixed with this row's name until the iteration ends.
        check::Context context(row.row);
        const std::u16string pattern(row.pattern);
        const std::u16string name(row.name);
        // The pure matcher is checked for every row, including rows whose name cannot be a file.
        CHECK_EQ(platform::matchesWildcard(pattern, name), row.matches);
        if (!isFileName(row.name))
            continue;
        // A fresh folder for each row, so the search can only ever find this row's file.
        TempFolder folder;
        // REQUIRE ends the whole case, not just this row, when the folder or the file cannot be
        // made.
        REQUIRE(folder.isValid());
        REQUIRE(writeFile(folder.filePath(name), "x"));
        bool expected = row.matches;
        // wineSearchDiffers holds the reason text, and null means no difference. On Wine, a
        // flagged row expects the opposite of the table's result.
        if (wine && row.wineSearchDiffers) {
            noteWineDifference(row.row, row.wineSearchDiffers);
            expected = !expected;
        }
        // A match lists exactly the one file, for example "a.txt". No match gives an empty list,
        // which joins to the empty string.
        CHECK_EQ(sortedNames(platform::findEntries(folder.path(), pattern)), expected ? name : std::u16string());
    }
}

// Writes the shared table's files and one subfolder holding the inner file. Returns false at the
// first step that fails, leaving the folder partly filled.
bool createSearchFolder(const TempFolder& folder)
{
    for (const std::u16string_view name : cases::searchFolderFiles) {
        if (!writeFile(folder.filePath(name), "x"))
            return false;
    }
    const std::u16string sub = folder.filePath(cases::searchFolderSubfolder);
    if (!CreateDirectoryW(wide(sub).c_str(), nullptr))
        return false;
    // Hidden and system files are listed like any other.
    const std::u16string hidden = folder.filePath(u".hidden");
    // SetFileAttributesW fails on a path that does not exist, so this returns true only if
    // ".hidden" was already written from the table. Because of &&, the attributes are set only
    // after the inner file is written.
    return writeFile(sub + u"\\" + std::u16string(cases::searchFolderInnerFile), "x") &&
           SetFileAttributesW(wide(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

void searchListsTheSharedFolder()
{
    TempFolder folder;
    REQUIRE(folder.isValid());
    REQUIRE(createSearchFolder(folder));
    const bool wine = runningUnderWine();
    for (const cases::SearchCase& row : cases::searchCases) {
        check::Context context(row.row);
        // Expected results are sorted names joined with "|", the same form that sortedNames
        // builds.
        std::u16string_view expected = row.expected;
        if (wine && row.wineDiffers) {
            noteWineDifference(row.row, row.wineDiffers);
            // On Wine, a flagged row is compared against its onWine list instead.
            expected = row.onWine;
        }
        CHECK_EQ(sortedNames(platform::findEntries(folder.path(), std::u16string(row.pattern))),
                 std::u16string(expected));
    }
    // A trailing delimiter on the folder is harmless; a missing folder gives
    // nothing.
    CHECK_EQ(sortedNames(platform::findEntries(folder.path() + u"\\", u"sub")), std::u16string(u"sub"));
    CHECK(platform::findEntries(folder.filePath(u"missing"), u"*").empty());
}

// Rows outside these ranges can still be packed but cannot become a file time, so for them only
// packDosDateTime is checked.
bool isSystemTime(const cases::DosStampCase& row)
{
    return row.month >= 1 && row.month <= 12 && row.day >= 1 && row.day <= 31 && row.hour >= 0 && row.hour < 24 &&
           row.minute >= 0 && row.minute < 60 && row.second >= 0 && row.second < 60;
}

// Gives the file the row's local time as its last-write time.
bool setLocalWriteTime(const std::u16string& path, const cases::DosStampCase& row)
{
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(row.year);
    local.wMonth = static_cast<WORD>(row.month);
    local.wDay = static_cast<WORD>(row.day);
    local.wHour = static_cast<WORD>(row.hour);
    local.wMinute = static_cast<WORD>(row.minute);
    local.wSecond = static_cast<WORD>(row.second);
    FILETIME localTime{};
    FILETIME universal{};
    // SYSTEMTIME is converted to a local FILETIME and then to UTC, because SetFileTime stores
    // universal time; the stamp read back is still expected in local time.
    if (!SystemTimeToFileTime(&local, &localTime) || !LocalFileTimeToFileTime(&localTime, &universal))
        return false;
    // FILE_WRITE_ATTRIBUTES is all the access that SetFileTime needs. The share flags let other
    // handles on the file stay open.
    const HANDLE file = CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // Only the last-write time is passed; the creation and access times stay as they are.
    const bool set = SetFileTime(file, nullptr, nullptr, &universal) != FALSE;
    // The handle is closed whether or not setting the time succeeded.
    CloseHandle(file);
    return set;
}

// The stamp is the local time of the last write: the test runs in a zone off
// UTC (TZ set by the test), so a stamp of the universal time would differ.
void stampsAreLocalTimesPacked()
{
    TIME_ZONE_INFORMATION zone{};
    GetTimeZoneInformation(&zone);
    {
        check::Context context("needs a zone off UTC, as CTest sets with TZ=OMB-5:30");
        // This is a CHECK and not a REQUIRE, so the case goes on and the failure still counts.
        CHECK(zone.Bias != 0);
    }
    const bool wine = runningUnderWine();
    TempFolder folder;
    REQUIRE(folder.isValid());
    const std::u16string path = folder.filePath(u"stamped.xml");
    REQUIRE(writeFile(path, "x"));
    for (const cases::DosStampCase& row : cases::dosStampCases) {
        check::Context context(row.row);
        const platform::LocalDateTime when{row.year, row.month, row.day, row.hour, row.minute, row.second};
        // Packing is checked for every row, including rows that are no valid system time.
        CHECK_EQ(platform::packDosDateTime(when), row.stamp);
        if (!isSystemTime(row))
            continue;
        REQUIRE(setLocalWriteTime(path, row));
        // An expected stamp of 0 means that fileDosStamp must return false and leave its output
        // untouched.
        std::uint32_t expected = row.stamp;
        if (wine && row.wineDiffers) {
            noteWineDifference(row.row, row.wineDiffers);
            expected = row.onWine;
        }
        // Preset so that a failing call can be seen to leave the value unchanged.
        std::uint32_t stamp = 0xDEADBEEFu;
        CHECK_EQ(platform::fileDosStamp(path, stamp), expected != 0);
        CHECK_EQ(stamp, expected != 0 ? expected : 0xDEADBEEFu);
        // The search must report the same stamp as fileDosStamp, including 0 where fileDosStamp
        // refuses.
        const std::vector<platform::FoundEntry> found = platform::findEntries(folder.path(), u"*.xml");
        REQUIRE(found.size() == 1);
        CHECK_EQ(found[0].dosStamp, expected);
        CHECK(!found[0].isDirectory);
    }
}

void searchTellsFoldersFromFiles()
{
    TempFolder folder;
    REQUIRE(folder.isValid());
    REQUIRE(createSearchFolder(folder));
    for (const platform::FoundEntry& entry : platform::findEntries(folder.path(), u"*")) {
        check::Context context(platform::toUtf8(entry.name));
        // Only the shared subfolder is a directory. Every entry, the hidden system file included,
        // must carry a nonzero stamp.
        CHECK_EQ(entry.isDirectory, entry.name == cases::searchFolderSubfolder);
        CHECK(entry.dosStamp != 0);
    }
}

// fileDosStamp opens without sharing: a file that another handle still holds
// (the assessment tool writing it) is not read; neither is a folder.
void stampOfAHeldFileIsRefused()
{
    TempFolder folder;
    REQUIRE(folder.isValid());
    const std::u16string path = folder.filePath(u"held.xml");
    REQUIRE(writeFile(path, "x"));
    // A second handle with write access, shared for reading and writing. While it is open,
    // fileDosStamp's own open must fail.
    const HANDLE held = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(held != INVALID_HANDLE_VALUE);
    std::uint32_t stamp = 0;
    CHECK(!platform::fileDosStamp(path, stamp));
    CloseHandle(held);
    // After the other handle is closed, the same call succeeds, so the earlier refusal came from
    // the held handle.
    CHECK(platform::fileDosStamp(path, stamp));
    // A folder is refused even though it exists.
    CHECK(!platform::fileDosStamp(folder.path(), stamp));
    CHECK(!platform::fileDosStamp(folder.filePath(u"missing.xml"), stamp));
}

void readsOnlyWholeRegularFiles()
{
    TempFolder folder;
    REQUIRE(folder.isValid());
    const std::string content = "<?xml version=\"1.0\"?>\r\n<WinSAT/>\r\n";
    const std::u16string file = folder.filePath(u"assessment.xml");
    const std::u16string empty = folder.filePath(u"empty.xml");
    const std::string large(200000, 'x');  // several of the read's chunks
    const std::u16string largeFile = folder.filePath(u"large.xml");
    REQUIRE(writeFile(file, content));
    REQUIRE(writeFile(empty, ""));
    REQUIRE(writeFile(largeFile, large));

    // A pipe's server end, so that the read opens a pipe by its name.
    const std::u16string pipeName = u"\\\\.\\pipe\\ombrel-platform-test-" +
                                    platform::fromUtf8(std::to_string(GetCurrentProcessId()));
    // One instance with zero buffer sizes; the server end only has to exist so that the name
    // opens.
    const HANDLE pipe = CreateNamedPipeW(wide(pipeName).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0,
                                         nullptr);
    REQUIRE(pipe != INVALID_HANDLE_VALUE);

    using platform::ReadFileResult;
    struct Row {
        const char* row;
        std::u16string path;
        std::size_t limit;
        ReadFileResult result;
        std::string content;
    };
    // The limit is inclusive. The content is 34 bytes, so a limit of 34 reads the file and a limit
    // of 33 gives TooLarge. A limit of 70000 against the 200000-byte file is exceeded partway
    // through the read.
    const Row rows[] = {
        {"regular file", file, 1024, ReadFileResult::Read, content},
        {"exactly at the limit", file, content.size(), ReadFileResult::Read, content},
        {"one byte over the limit", file, content.size() - 1, ReadFileResult::TooLarge, ""},
        {"empty file", empty, 0, ReadFileResult::Read, ""},
        {"large file", largeFile, large.size(), ReadFileResult::Read, large},
        {"large file, limit within a chunk", largeFile, 70000, ReadFileResult::TooLarge, ""},
        {"folder", folder.path(), 1024, ReadFileResult::NotRegular, ""},
        {"device", u"NUL", 1024, ReadFileResult::NotRegular, ""},
        {"pipe", pipeName, 1024, ReadFileResult::NotRegular, ""},
        {"missing file", folder.filePath(u"missing.xml"), 1024, ReadFileResult::Failed, ""},
    };
    for (const Row& row : rows) {
        check::Context context(row.row);
        // Preset to "stale", so every result other than Read has to clear the output to "" instead
        // of leaving it unchanged.
        std::string read = "stale";
        CHECK_EQ(platform::readRegularFile(row.path, row.limit, read), row.result);
        CHECK_EQ(read, row.content);
        // Only the Failed result must leave an error text; NotRegular and TooLarge are not checked
        // for one.
        if (row.result == ReadFileResult::Failed)
            CHECK(!platform::lastErrorText().empty());
    }
    CloseHandle(pipe);
}

}  // namespace

// Registers the six cases under the group "files", in the order that runGroup runs them.
void addFileCases(std::vector<check::Case>& cases)
{
    const char* group = "files";
    cases.push_back({group, "wildcard rules hold in the system's search", wildcardRulesHoldInTheSystemsSearch});
    cases.push_back({group, "search lists the shared folder", searchListsTheSharedFolder});
    cases.push_back({group, "search tells folders from files", searchTellsFoldersFromFiles});
    cases.push_back({group, "stamps are local times packed", stampsAreLocalTimesPacked});
    cases.push_back({group, "stamp of a held file is refused", stampOfAHeldFileIsRefused});
    cases.push_back({group, "reads only whole regular files", readsOnlyWholeRegularFiles});
}

}  // namespace wintest
