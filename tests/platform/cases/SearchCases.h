// One folder and the names that platform::findEntries lists in it for each
// pattern, shared by the Linux test and the Windows test program, so that the
// stand-in search and the system's own search are held to the same answers.
// Qt-free, so that the MinGW build can include it.
#pragma once

#include <string_view>

namespace cases {

// The folder: these files, the folder "sub", and "sub/inner.txt".
inline constexpr std::u16string_view searchFolderFiles[] = {
    u"alpha.txt", u"Beta.TXT", u"README", u".hidden", u"\u00DCml\u00E4ut.xml", u"old.log",
};
inline constexpr std::u16string_view searchFolderSubfolder = u"sub";
inline constexpr std::u16string_view searchFolderInnerFile = u"inner.txt";

struct SearchCase {
    const char* row;
    std::u16string_view pattern;
    // The names found, sorted by UTF-16 unit and joined by "|".
    std::u16string_view expected;
    // Set when Wine lists otherwise, with the reason and Wine's list.
    const char* wineDiffers = nullptr;
    std::u16string_view onWine = {};
};

inline constexpr SearchCase searchCases[] = {
    {"star: hidden and folders too", u"*", u".hidden|Beta.TXT|README|alpha.txt|old.log|sub|\u00DCml\u00E4ut.xml"},
    {"star dot star: also without dot", u"*.*",
     u".hidden|Beta.TXT|README|alpha.txt|old.log|sub|\u00DCml\u00E4ut.xml"},
    {"extension, any case", u"*.txt", u"Beta.TXT|alpha.txt"},
    {"non-ascii case", u"\u00FCml*", u"\u00DCml\u00E4ut.xml"},
    {"without extension", u"*.", u"README|sub",
     "Wine lets the final \".\" match nothing once the name has ended; Windows reads it as DOS_DOT, a dot or "
     "the end of the name (FsRtlIsNameInExpression), so only names without a dot are listed",
     u".hidden|Beta.TXT|README|alpha.txt|old.log|sub|\u00DCml\u00E4ut.xml"},
    {"dot files", u".*", u".hidden"},
    {"mark", u"?EADME", u"README"},
    {"exact name", u"sub", u"sub"},
    {"not recursive", u"inner.txt", u""},
    {"no match", u"*.exe", u""},
};

}  // namespace cases
