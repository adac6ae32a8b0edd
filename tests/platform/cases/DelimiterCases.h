// platform::withTrailingDelimiter, shared by the Linux test and the Windows
// test program. "|" stands for the system's delimiter ('/' or '\').
// Qt-free, so that the MinGW build can include it.
#pragma once

#include <string>
#include <string_view>

namespace cases {

struct DelimiterCase {
    const char* row;
    std::u16string_view folder;
    std::u16string_view expected;
};

inline constexpr DelimiterCase delimiterCases[] = {
    {"empty stays empty", u"", u""},
    {"appended", u"folder", u"folder|"},
    {"already there", u"folder|", u"folder|"},
    {"slash counts", u"folder/", u"folder/"},
    {"only one added", u"a|b", u"a|b|"},
};

// The text with each "|" replaced by `delimiter`.
inline std::u16string withDelimiter(std::u16string_view text, char16_t delimiter)
{
    std::u16string replaced(text);
    for (char16_t& c : replaced) {
        if (c == u'|')
            c = delimiter;
    }
    return replaced;
}

}  // namespace cases
