// Addresses that the shell may or may not be asked to open, shared by the
// Linux test of platform::isOpenableAddress and the Windows test program,
// which also checks that platform::shellOpen refuses the others. Qt-free, so
// that the MinGW build can include it.
#pragma once

#include <string_view>

namespace cases {

struct AddressCase {
    const char* row;
    std::u16string_view address;
    bool openable;
};

inline constexpr AddressCase addressCases[] = {
    {"http", u"http://example.org/", true},
    {"https", u"https://example.org/help?page=1&lang=en", true},
    {"mailto", u"mailto:someone@example.org", true},
    {"upper case", u"HTTPS://EXAMPLE.ORG", true},
    {"mixed case mailto", u"MailTo:someone@example.org", true},
    {"blank inside", u"mailto:a@example.org?subject=Hello there", true},

    {"empty", u"", false},
    {"scheme only http", u"http://", false},
    {"scheme only mailto", u"mailto:", false},
    {"http without slashes", u"http:example.org", false},
    {"file", u"file:///etc/passwd", false},
    {"javascript", u"javascript:alert(1)", false},
    {"ftp", u"ftp://example.org", false},
    {"longer scheme", u"httpx://example.org", false},
    {"look-alike long s", u"http\u017F://example.org", false},
    {"plain path", u"/usr/bin/xterm", false},
    {"leading blank", u" http://example.org", false},
    {"leading tab", u"\thttp://example.org", false},
    {"leading control", u"\x01http://example.org", false},
    {"line break inside", u"http://example.org/\nfile:///etc", false},
    {"delete inside", u"http://example.org/\x7F", false},
};

}  // namespace cases
