// Windows wildcard rules as a table shared by the Linux test of
// platform::matchesWildcard and the Windows test program, which checks each
// row against both matchesWildcard and the system's own directory search.
// Qt-free, so that the MinGW build can include it.
#pragma once

#include <string_view>

namespace cases {

// One row of the wildcard table. The Linux test feeds each row to platform::matchesWildcard, and
// the Windows program also runs the system's directory search with it. A row is expected to give
// the same answer both ways unless wineSearchDiffers is set.
struct WildcardCase {
    // Row label, passed unchanged to QTest::newRow. It only has to tell rows apart in test output.
    const char* row;
    std::u16string_view pattern;
    std::u16string_view name;
    // Expected answer for the whole name. A pattern that matches only a prefix of the name counts
    // as no match, as the "literal prefix only" row shows.
    bool matches;
    // Set when Wine's directory search answers the other way, with the
    // reason; the Windows program expects Wine's answer only under Wine.
    const char* wineSearchDiffers = nullptr;
};

// A constexpr array, so every including file, including the MinGW build, reads the same rows
// without any Qt. The rows pin down the dot rules: "*.*" also matches names without a dot,
// "name.*" matches the bare name, and "*." matches only names without an extension. Case is
// ignored beyond ASCII through Greek and Cyrillic pairs, but U+017F and the multiply and divide
// signs pair with nothing. Worked example: "*formal*.*xml" against "x.formal.xml" has the first
// star take "x.", each later star take nothing, then "." and "xml" close it.
inline constexpr WildcardCase wildcardCases[] = {
    {"formal: assessment file", u"*formal*.*xml", u"2024-03-09 18.22.41.512 Formal.Assessment (Recent).WinSAT.xml",
     true},
    {"formal: dotted short name", u"*formal*.*xml", u"x.formal.xml", true},
    {"formal: other extension", u"*formal*.*xml", u"formal.txt", false},
    {"formal: word missing", u"*formal*.*xml", u"informa.xml", false},
    {"formal: no dot before xml", u"*formal*.*xml", u"formalxml", false},

    {"*.*: no dot", u"*.*", u"README", true},
    {"*.*: dot", u"*.*", u"a.b", true},
    {"*.*: leading dot", u"*.*", u".profile", true},
    {"*.: no dot", u"*.", u"README", true},
    {"*.: with extension", u"*.", u"a.txt", false,
     "Wine lets a pattern's final dots and stars match nothing once the name has ended, so \"*.\" lists every "
     "name; Windows reads a final \".\" as DOS_DOT, a dot or the end of the name (FsRtlIsNameInExpression)"},
    {"name.*: bare name", u"report.*", u"report", true},
    {"name.*: with extension", u"report.*", u"report.xml", true},
    {"name.*: longer name", u"report.*", u"reports", false},
    {".*: no dot", u".*", u"README", false},
    {".*: dot file", u".*", u".hidden", true},

    {"star: everything", u"*", u"anything at all.txt", true},
    {"star: run in middle", u"a*z", u"abcz", true},
    {"star: empty run", u"a*z", u"az", true},
    {"star: wrong end", u"a*z", u"azb", false},
    {"star: needs backtrack", u"*ab*ab", u"xabyabzab", true},
    {"star: several stars", u"**a**", u"bab", true},
    {"star: suffix", u"*.txt", u"a.b.txt", true},

    {"mark: one char", u"a?c", u"abc", true},
    {"mark: not zero chars", u"a?c", u"ac", false},
    {"mark: not two chars", u"a?c", u"abbc", false},
    {"mark vs empty name", u"?", u"", false},
    {"marks and star", u"??*", u"ab", true},
    {"marks and star, too short", u"??*", u"a", false},

    {"empty pattern, empty name", u"", u"", true},
    {"empty pattern, name", u"", u"a", false},
    {"literal", u"winsat.exe", u"winsat.exe", true},
    {"literal prefix only", u"winsat", u"winsat.exe", false},

    {"case: ascii", u"WINSAT.EXE", u"winsat.exe", true},
    {"case: latin-1", u"*\u00C4\u00D6\u00DC*", u"x\u00E4\u00F6\u00FCx", true},
    {"case: latin ext-a", u"\u0141*", u"\u0142\u00F3d\u017A", true},
    {"case: y diaeresis", u"\u0178", u"\u00FF", true},
    {"case: greek", u"\u03A3\u039F\u03A6\u0399\u0391", u"\u03C3\u03BF\u03C6\u03B9\u03B1", true},
    {"case: cyrillic", u"\u0401\u0416*", u"\u0451\u0436\u0438\u043A", true},
    {"case: greek with tonos", u"\u0386\u0388\u0389\u038A\u038C\u038E\u038F",
     u"\u03AC\u03AD\u03AE\u03AF\u03CC\u03CD\u03CE", true},
    {"case: greek final sigma", u"*\u03A3", u"\u03BF\u03B4\u03BF\u03C2", true,
     "Wine's file-name comparison does not pair final sigma (U+03C2) with capital sigma; Windows compares "
     "through its upcase table, which maps U+03C2 to U+03A3"},
    {"case: cyrillic extended", u"\u0462\u0490\u04D8", u"\u0463\u0491\u04D9", true},
    {"case: long s is no s", u"s", u"\u017F", false},
    {"case: different letters", u"\u00C4", u"\u00F6", false},
    {"case: multiply sign is no letter", u"\u00D7", u"\u00F7", false},
};

}  // namespace cases
