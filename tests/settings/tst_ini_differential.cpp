// The INI engine against the Windows profile functions as Wine implements
// them: the operation list of tests/fixtures/ini/ is replayed once by a
// Windows program under Wine (one Wine start for all cases) and once through
// IniFileService, each case on fresh copies of its file, and the answers and
// written bytes are compared case by case. The differences that are known and
// meant are listed one by one with their reason; each must stay exactly as
// listed, so a change on either side shows.
#include "settings/IniFileService.h"
#include "settings/IniOperationList.h"
#include "settings/SettingsErrors.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {

// One answer or file content of a case: "step 02 answer" or "step 02 bytes"
// to its shown form.
using Records = QMap<QString, QString>;

// One listed difference. caseName and record name a record key built by RecordKey, such as "step
// 01 bytes". ours and wine hold each side's shown form exactly as ShowText or ShowBytes render it.
// These are C++ literals, so "\\r" in the source stands for the shown two-character text \r.
// reason gives the explanation.
struct ExpectedDifference {
    // Must equal a case name from operations.tsv exactly, case included.
    const char* caseName;
    // Either "step NN answer" or "step NN bytes", with the step zero-padded to two digits.
    const char* record;
    // Compared in full with the engine's shown record; any change on the engine side fails the
    // case.
    const char* ours;
    // Compared in full with Wine's shown record, so a change in Wine fails the case too.
    const char* wine;
    const char* reason;
};

// Cases where the engine and Wine are known to differ, and why.
const ExpectedDifference ExpectedDifferences[] = {
    {"dup_section_lines", "step 01 answer",
     "Red=1\\0Green=2\\0red=1\\0",
     "Red=1\\0Green=2\\0red=3\\0",
     "GetPrivateProfileSection gives each line's value as written, quotes included; ReadSectionValues gives each key the value ReadString gives, the first key of the name and quotes removed (IniFileService.h)"},
    {"dup_delete_key", "step 01 bytes",
     "[Colors]\\r\\nGreen=2\\r\\n[Other]\\r\\nKey=other\\r\\n[COLORS]\\r\\n"
         "Red=4\\r\\nBlue=5\\r\\n",
     "[Colors]\\r\\nGreen=2\\r\\nred=3\\r\\n[Other]\\r\\nKey=other\\r\\n"
         "[COLORS]\\r\\nRed=4\\r\\nBlue=5\\r\\n",
     "DeleteKey removes every line of the key in the section (IniFileService.h); Wine removes the first only, so the key still reads"},
    {"dup_delete_key", "step 02 answer",
     "Green\\0",
     "Green\\0red\\0",
     "DeleteKey removes every line of the key in the section (IniFileService.h); Wine removes the first only, so the key still reads"},
    {"dup_erase_every_section", "step 01 bytes",
     "[Other]\\r\\nKey=other\\r\\n",
     "[Other]\\r\\nKey=other\\r\\n[COLORS]\\r\\nRed=4\\r\\nBlue=5\\r\\n",
     "EraseSection removes every section of the name (IniFileService.h); Wine removes the first only, so the name is still listed"},
    {"dup_erase_every_section", "step 02 answer",
     "Other\\0",
     "Other\\0COLORS\\0",
     "EraseSection removes every section of the name (IniFileService.h); Wine removes the first only, so the name is still listed"},
    {"orphans_unnamed_section", "step 01 answer",
     "in the nameless section",
     "before any section",
     "Keys before the first header belong to no section (IniFileService.h); Wine files them under the name \"\", found before a later [] header"},
    {"orphans_named_keys", "step 01 answer",
     "Key\\0",
     "",
     "Wine lists a key with an empty name as an empty item, which ends the NUL-separated list for every caller; the engine leaves the empty name out (IniFileService.h)"},
    {"orphans_named_lines", "step 01 answer",
     "Key=value\\0",
     "=no name\\0Key=value\\0",
     "GetPrivateProfileSection also lists lines with an empty name and lines without '='; ReadSectionValues lists only named keys (IniFileService.h)"},
    {"orphans_write", "step 01 bytes",
     "Orphan=before any section\\r\\n=orphan without a name\\r\\n"
         "[]\\r\\nOrphan=in the nameless section\\r\\n[Named]\\r\\n"
         "=no name\\r\\nKey=value\\r\\nNew=v\\r\\n",
     "Orphan=before any section\\r\\n=orphan without a name\\r\\n"
         "Orphan=in the nameless section\\r\\n[Named]\\r\\n=no name\\r\\n"
         "Key=value\\r\\nNew=v\\r\\n",
     "Wine writes the file anew and drops the empty header [], so its keys join those before the first section; the engine keeps unchanged lines (IniDocument.h)"},
    {"comments_new_key_placement", "step 01 bytes",
     ";file comment\\r\\n[First]\\r\\n;about a\\r\\na=1\\r\\n;about b\\r\\n"
         "b=2\\r\\nc=3\\r\\n;trailing comment\\r\\n\\r\\n[Second]\\r\\n"
         "c=3\\r\\n",
     ";file comment\\r\\n[First]\\r\\n;about a\\r\\na=1\\r\\n;about b\\r\\n"
         "b=2\\r\\n;trailing comment\\r\\nc=3\\r\\n[Second]\\r\\nc=3\\r\\n",
     "A new key goes after the section's last entry, before the comments that follow it (IniFileService.h); Wine adds it after them and drops the blank line"},
    {"comments_delete_key", "step 01 bytes",
     ";file comment\\r\\n[First]\\r\\n;about a\\r\\na=1\\r\\n;about b\\r\\n"
         ";trailing comment\\r\\n\\r\\n[Second]\\r\\nc=3\\r\\n",
     ";file comment\\r\\n[First]\\r\\n;about a\\r\\na=1\\r\\n;about b\\r\\n"
         ";trailing comment\\r\\n[Second]\\r\\nc=3\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h)"},
    {"comments_erase_section", "step 01 bytes",
     ";file comment\\r\\n;about a\\r\\n;about b\\r\\n;trailing comment\\r\\n"
         "\\r\\n[Second]\\r\\nc=3\\r\\n",
     ";file comment\\r\\n[Second]\\r\\nc=3\\r\\n",
     "EraseSection keeps comments and blank lines (IniFileService.h); Wine drops the comments inside the section"},
    {"spacing_unclosed_section", "step 01 answer",
     "in unclosed section",
     "none",
     "A '[' line without ']' is a header named up to the end of the line (IniLineSyntax.h); Wine ignores the line"},
    {"spacing_sections", "step 01 answer",
     "Layout\\0Spaced Section\\0Unclosed\\0Trailing\\0",
     "Layout\\0Spaced Section\\0Trailing\\0",
     "A '[' line without ']' is a header named up to the end of the line (IniLineSyntax.h); Wine ignores the line"},
    {"spacing_section_lines", "step 01 answer",
     "Plain=value\\0Indented=spaced value\\0Tabbed=tab value\\0Double=  inside double  \\0Single=  ins"
         "ide single  \\0Mismatched=\"value'\\0Nested='inner kept'\\0LoneQuote=\"\\0Empty=\\0Blank=\\0Equa"
         "tion=a=b\\0Semicolon=;not a comment\\0Hash=#not a comment\\0CaSe=found\\0",
     "Plain=value\\0Indented=spaced value\\0Tabbed=tab value\\0Double=\"  inside double  \"\\0Single='"
         "  inside single  '\\0Mismatched=\"value'\\0Nested=\"'inner kept'\"\\0LoneQuote=\"\\0Empty=\\0Bla"
         "nk=\\0Equation=a=b\\0Semicolon=;not a comment\\0Hash=#not a comment\\0Text without equals sign\\"
         "0CaSe=found\\0",
     "GetPrivateProfileSection gives each line's value as written, quotes included; ReadSectionValues gives each key the value ReadString gives, the first key of the name and quotes removed (IniFileService.h)"},
    {"spacing_write_keeps_spelling", "step 01 bytes",
     "; Written by hand: odd spacing, quotes and comments\\r\\n"
         "[Layout]\\r\\nPlain=value\\r\\n   Indented   =   new\\r\\n"
         "\\tTabbed\\t=\\ttab value\\x0b\\r\\nDouble=  \"  inside double  \"  \\r\\n"
         "Single='  inside single  '\\r\\nMismatched=\"value'\\r\\n"
         "Nested=\"'inner kept'\"\\r\\nLoneQuote=\"\\r\\nEmpty=\\r\\n"
         "Blank=   \\r\\nEquation=a=b\\r\\nSemicolon=;not a comment\\r\\n"
         "Hash=#not a comment\\r\\n;Commented=hidden\\r\\n  ;IndentedComment=hidden\\r\\n"
         "Text without equals sign\\r\\nCaSe=found\\r\\n  [  Spaced Section  ]  \\r\\n"
         "Key=in spaced section\\r\\n[Unclosed   \\r\\nKey=in unclosed section\\r\\n"
         "[Trailing]Key=after the bracket\\r\\nOther=in trailing section\\r\\n",
     "; Written by hand: odd spacing, quotes and comments\\r\\n"
         "[Layout]\\r\\nPlain=value\\r\\nIndented=new\\r\\nTabbed=tab value\\r\\n"
         "Double=\"  inside double  \"\\r\\nSingle='  inside single  '\\r\\n"
         "Mismatched=\"value'\\r\\nNested=\"'inner kept'\"\\r\\nLoneQuote=\"\\r\\n"
         "Empty=\\r\\nBlank=\\r\\nEquation=a=b\\r\\nSemicolon=;not a comment\\r\\n"
         "Hash=#not a comment\\r\\n;Commented=hidden\\r\\n;IndentedComment=hidden\\r\\n"
         "Text without equals sign\\r\\nCaSe=found\\r\\n[Spaced Section]\\r\\n"
         "Key=in spaced section\\r\\n[Unclosed\\r\\nKey=in unclosed section\\r\\n"
         "[Trailing]\\r\\nOther=in trailing section\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h)"},
    {"quotes_section_lines", "step 01 answer",
     "Double=double quoted\\0Single=single quoted\\0OpenDouble=\"no end\\0CloseDouble=no start\"\\0Mix"
         "ed=\"one'\\0Empty=\\0Lone=\"\\0Inner=a \"b\" c\\0Spaced= kept blanks \\0Twice=\"twice\"\\0",
     "Double=\"double quoted\"\\0Single='single quoted'\\0OpenDouble=\"no end\\0CloseDouble=no start\""
         "\\0Mixed=\"one'\\0Empty=\"\"\\0Lone=\"\\0Inner=a \"b\" c\\0Spaced=\" kept blanks \"\\0Twice=\"\""
         "twice\"\"\\0",
     "GetPrivateProfileSection gives each line's value as written, quotes included; ReadSectionValues gives each key the value ReadString gives, the first key of the name and quotes removed (IniFileService.h)"},
    {"hash_section_lines", "step 01 answer",
     "#hashed=2\\0Value=x ; not a comment\\0Hash=y # not a comment either\\0",
     "#hashed=2\\0# a note\\0Value=x ; not a comment\\0Hash=y # not a comment either\\0",
     "GetPrivateProfileSection also lists lines with an empty name and lines without '='; ReadSectionValues lists only named keys (IniFileService.h)"},
    {"hash_semicolon_key", "step 01 answer",
     "none",
     "3",
     "A ';' line is a comment (IniLineSyntax.h); Wine keeps it as a key that enumerations hide but a read of its exact name finds"},
    {"long_quoted_over", "step 01 answer",
     "d\\*2047",
     "d\\*2046",
     "The engine removes the enclosing quotes, then cuts to 2047 characters (IniFileService.h); Wine cuts the quoted text first and returns one character less"},
    {"cr_only_write", "step 01 bytes",
     "[A]\\rk=1\\rnew=9\\r\\n\\r[B]\\rk=2\\rlast=3\\r",
     "[A]\\r\\nk=1\\r\\nnew=9\\r\\n[B]\\r\\nk=2\\r\\nlast=3\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h); a CR-only file gets CR LF lines"},
    {"crlf_unfinished_write_last", "step 01 bytes",
     "[A]\\r\\nk=1\\r\\n\\r\\n[B]\\r\\nk=2\\r\\nn=1\\r\\n",
     "[A]\\r\\nk=1\\r\\n[B]\\r\\nk=2\\r\\nn=1\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h)"},
    {"crlf_unfinished_write_first", "step 01 bytes",
     "[A]\\r\\nk=1\\r\\nn=1\\r\\n\\r\\n[B]\\r\\nk=2",
     "[A]\\r\\nk=1\\r\\nn=1\\r\\n[B]\\r\\nk=2\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h)"},
    {"lf_unfinished_write_last", "step 01 bytes",
     "[A]\\nk=1\\n\\n[B]\\nk=2\\nn=1\\n",
     "[A]\\r\\nk=1\\r\\n[B]\\r\\nk=2\\r\\nn=1\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h); an LF file gets LF lines"},
    {"lf_unfinished_change", "step 01 bytes",
     "[A]\\nk=5\\n\\n[B]\\nk=2",
     "[A]\\r\\nk=5\\r\\n[B]\\r\\nk=2\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h); an LF file gets LF lines"},
    {"blanks_keys", "step 01 answer",
     "key one\\0vt\\0empty\\0",
     "key one\\0vt\\0empty\\0\\0",
     "Wine lists a key with an empty name as an empty item, which ends the NUL-separated list for every caller; the engine leaves the empty name out (IniFileService.h)"},
    {"blanks_section_lines", "step 01 answer",
     "key one=value one\\0vt=v\\0empty=\\0",
     "key one=value one\\0vt=v\\0empty=\\0=no name\\0just text\\0",
     "GetPrivateProfileSection also lists lines with an empty name and lines without '='; ReadSectionValues lists only named keys (IniFileService.h)"},
    {"blanks_write", "step 01 bytes",
     "\\r\\n\\r\\n  [  Spaced Section  ]  \\r\\n\\r\\n\\t key one \\t=\\t new\\r\\n"
         "\\r\\n\\x0bvt\\x0b=\\x0bv\\x0b\\r\\n   \\r\\nempty=\\r\\n"
         "  = no name\\r\\njust text\\r\\n\\r\\n[Next]\\r\\nk=1\\r\\n"
         "\\r\\n\\r\\n",
     "[Spaced Section]\\r\\nkey one=new\\r\\nvt=v\\r\\nempty=\\r\\n"
         "=no name\\r\\njust text\\r\\n[Next]\\r\\nk=1\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h)"},
    {"blanks_new_key", "step 01 bytes",
     "\\r\\n\\r\\n  [  Spaced Section  ]  \\r\\n\\r\\n\\t key one \\t=\\t value one \\t\\r\\n"
         "\\r\\n\\x0bvt\\x0b=\\x0bv\\x0b\\r\\n   \\r\\nempty=\\r\\n"
         "  = no name\\r\\njust text\\r\\nadded=1\\r\\n\\r\\n[Next]\\r\\n"
         "k=1\\r\\n\\r\\n\\r\\n",
     "[Spaced Section]\\r\\nkey one=value one\\r\\nvt=v\\r\\nempty=\\r\\n"
         "=no name\\r\\njust text\\r\\nadded=1\\r\\n[Next]\\r\\nk=1\\r\\n",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h)"},
    {"utf8_plain_read", "step 01 answer",
     "Bayern",
     "none",
     "8-bit files: the engine's ANSI on Linux is UTF-8 (IniDocument.h); Wine's is the prefix's code page, Windows-1252"},
    {"utf8_plain_sections", "step 01 answer",
     "St\\u00e4dte\\0Other\\0",
     "St\\u00c3\\u00a4dte\\0Other\\0",
     "8-bit files: the engine's ANSI on Linux is UTF-8 (IniDocument.h); Wine's is the prefix's code page, Windows-1252"},
    {"utf8_plain_write", "step 01 bytes",
     "[St\\xc3\\xa4dte]\\r\\nM\\xc3\\xbcnchen=Bayern\\r\\nK\\xc3\\xb6ln=Nordrhein-Westfalen\\r\\n"
         "[Other]\\r\\nk=\\xc3\\xa9\\r\\n",
     "[St\\xc3\\xa4dte]\\r\\nM\\xc3\\xbcnchen=Bayern\\r\\nK\\xc3\\xb6ln=Nordrhein-Westfalen\\r\\n"
         "[Other]\\r\\nk=\\xe9\\r\\n",
     "8-bit files: the engine's ANSI on Linux is UTF-8 (IniDocument.h); Wine's is the prefix's code page, Windows-1252"},
    {"utf16le_truncated_write", "step 01 bytes",
     "\\xff\\xfe[\\0S\\0p\\0r\\0a\\0c\\0h\\0e\\0]\\0\\r\\0\\n\\0N\\0a\\0m\\0e\\0=\\0F\\0r\\0a\\0n\\0\\"
         "xe7\\0a\\0i\\0s\\0\\r\\0\\n\\0[\\0O\\0t\\0h\\0e\\0r\\0]\\0\\r\\0\\n"
         "\\0K\\0=\\0W\\0\\r\\0\\n\\0X\\0",
     "\\xff\\xfe[\\0S\\0p\\0r\\0a\\0c\\0h\\0e\\0]\\0\\r\\0\\n\\0N\\0a\\0m\\0e\\0=\\0F\\0r\\0a\\0n\\0\\"
         "xe7\\0a\\0i\\0s\\0\\r\\0\\n\\0[\\0O\\0t\\0h\\0e\\0r\\0]\\0\\r\\0\\n"
         "\\0K\\0=\\0W\\0\\r\\0\\n\\0X\\0\\r\\0\\n\\0",
     "Wine writes the whole file anew from what it parsed (blank lines and blanks around names and values dropped, line breaks made CR LF, a final break added); the engine changes only the lines concerned and keeps every other byte (IniDocument.h)"},
    {"utf16be_sections", "step 01 answer",
     "",
     "First\\0",
     "UTF-16 big endian: the engine reads it as ANSI, as Windows does (IniDocument.h); Wine reads it as UTF-16"},
    {"utf16be_write", "step 01 bytes",
     "\\xfe\\xff\\0[\\0F\\0i\\0r\\0s\\0t\\0]\\0\\r\\0\\n\\0K\\0e\\0y\\0=\\0v\\0a\\0l\\0u\\0e\\0\\r\\0\\"
         "n[First]\\r\\nKey=x\\r\\n",
     "\\xfe\\xff\\0[\\0F\\0i\\0r\\0s\\0t\\0]\\0\\r\\0\\n\\0K\\0e\\0y\\0=\\0x\\0\\r\\0\\n",
     "UTF-16 big endian: the engine reads it as ANSI, as Windows does (IniDocument.h); Wine reads it as UTF-16"},
    {"ansi_read", "step 01 answer",
     "M\\ufffdnchen",
     "M\\u00fcnchen",
     "8-bit files: the engine's ANSI on Linux is UTF-8 (IniDocument.h); Wine's is the prefix's code page, Windows-1252"},
    {"ansi_write", "step 01 bytes",
     "[Names]\\r\\nCity=M\\xfcnchen\\r\\nOther=\\xc3\\xa4\\r\\n",
     "[Names]\\r\\nCity=M\\xfcnchen\\r\\nOther=\\xe4\\r\\n",
     "8-bit files: the engine's ANSI on Linux is UTF-8 (IniDocument.h); Wine's is the prefix's code page, Windows-1252"},
    {"brackets_sections", "step 01 answer",
     "a\\0open\\0x\\0indented\\0",
     "a]b\\0x\\0indented\\0",
     "A header's name ends at its first ']' (IniLineSyntax.h); Wine takes it up to the last ']'; and A '[' line without ']' is a header named up to the end of the line (IniLineSyntax.h); Wine ignores the line"},
    {"brackets_first_bracket_ends", "step 01 answer",
     "1",
     "none",
     "A header's name ends at its first ']' (IniLineSyntax.h); Wine takes it up to the last ']'"},
    {"brackets_whole_name", "step 01 answer",
     "none",
     "1",
     "A header's name ends at its first ']' (IniLineSyntax.h); Wine takes it up to the last ']'"},
    {"brackets_unterminated", "step 01 answer",
     "2",
     "none",
     "A '[' line without ']' is a header named up to the end of the line (IniLineSyntax.h); Wine ignores the line"},
    {"brackets_empty_name", "step 01 answer",
     "4",
     "none",
     "Keys before the first header belong to no section (IniFileService.h); Wine files them under the name \"\", found before a later [] header"},
    {"brackets_write_refused", "step 01 answer",
     "refused",
     "ok",
     "The engine refuses a section name with ']', which would not read back (IniFileService.h); Wine writes it"},
    {"brackets_write_refused", "step 01 bytes",
     "[a]b]\\r\\nk=1\\r\\n[open\\r\\nk=2\\r\\n[x] trailing text\\r\\n"
         "k=3\\r\\n[]\\r\\nk=4\\r\\n  [  indented]\\r\\nk=5\\r\\n",
     "[a]b]\\r\\nk=9\\r\\n[open\\r\\nk=2\\r\\n[x]\\r\\nk=3\\r\\n"
         "k=4\\r\\n[indented]\\r\\nk=5\\r\\n",
     "The engine refuses a section name with ']', which would not read back (IniFileService.h); Wine writes it"},
    {"case_non_ascii", "step 01 answer",
     "1",
     "none",
     "Names are compared without regard to case, non-ASCII letters included, as the WritePrivateProfileString documentation says; Wine folds the case of ASCII letters only"},
    {"case_non_ascii_section", "step 01 answer",
     "1",
     "none",
     "Names are compared without regard to case, non-ASCII letters included, as the WritePrivateProfileString documentation says; Wine folds the case of ASCII letters only"},
    {"case_non_ascii_key", "step 01 answer",
     "1",
     "none",
     "Names are compared without regard to case, non-ASCII letters included, as the WritePrivateProfileString documentation says; Wine folds the case of ASCII letters only"},
    {"new_file_spaced_names", "step 01 bytes",
     "[Spaced]\\r\\nKey=  value  \\r\\n",
     "[Spaced  ]\\r\\nKey  =value  \\r\\n",
     "A name passed in loses its surrounding spaces and a value is written as given (IniFileService.h); Wine drops the leading spaces of the names and of the value only"},
    {"new_file_non_ascii", "step 01 bytes",
     "[S]\\r\\nK=\\xc3\\xa9\\xe6\\x97\\xa5\\r\\n",
     "[S]\\r\\nK=\\xe9?\\r\\n",
     "8-bit files: the engine's ANSI on Linux is UTF-8 (IniDocument.h); Wine's is the prefix's code page, Windows-1252"},
    {"new_file_non_ascii", "step 02 answer",
     "\\u00e9\\u65e5",
     "\\u00e9?",
     "8-bit files: the engine's ANSI on Linux is UTF-8 (IniDocument.h); Wine's is the prefix's code page, Windows-1252"},
    {"missing_file_delete", "step 01 bytes",
     "",
     "(no file)",
     "Deleting from a missing file creates it empty, as Windows does (IniFileService.h); Wine creates no file"},
    {"missing_file_erase", "step 01 bytes",
     "",
     "(no file)",
     "Deleting from a missing file creates it empty, as Windows does (IniFileService.h); Wine creates no file"},
    {"refused_line_break_value", "step 01 answer",
     "refused",
     "ok",
     "The engine refuses a value with a line break, which would split the line (IniFileService.h); Wine writes it"},
    {"refused_line_break_value", "step 01 bytes",
     "(no file)",
     "[S]\\r\\nK=a\\r\\nb\\r\\n",
     "The engine refuses a value with a line break, which would split the line (IniFileService.h); Wine writes it"},
    {"refused_line_break_key", "step 01 answer",
     "refused",
     "ok",
     "The engine refuses a key with a line break, which would split the line (IniFileService.h); Wine writes it"},
    {"refused_line_break_key", "step 01 bytes",
     "(no file)",
     "[S]\\r\\na\\nb=1\\r\\n",
     "The engine refuses a key with a line break, which would split the line (IniFileService.h); Wine writes it"},
    {"refused_equals_in_key", "step 01 answer",
     "refused",
     "ok",
     "The engine refuses a key with '=', which would end the name there (IniFileService.h); Wine writes it"},
    {"refused_equals_in_key", "step 01 bytes",
     "(no file)",
     "[S]\\r\\na=b=1\\r\\n",
     "The engine refuses a key with '=', which would end the name there (IniFileService.h); Wine writes it"},
    {"refused_bracket_key", "step 01 answer",
     "refused",
     "ok",
     "The engine refuses a key starting with '[', which would read as a header (IniFileService.h); Wine writes it"},
    {"refused_bracket_key", "step 01 bytes",
     "(no file)",
     "[S]\\r\\n[x=1\\r\\n",
     "The engine refuses a key starting with '[', which would read as a header (IniFileService.h); Wine writes it"},
    {"refused_semicolon_key", "step 01 answer",
     "refused",
     "ok",
     "The engine refuses a key starting with ';', which would read as a comment (IniFileService.h); Wine writes it"},
    {"refused_semicolon_key", "step 01 bytes",
     "(no file)",
     "[S]\\r\\n;x=1\\r\\n",
     "The engine refuses a key starting with ';', which would read as a comment (IniFileService.h); Wine writes it"},
    {"refused_tab_at_key_end", "step 01 answer",
     "refused",
     "ok",
     "The engine refuses a key ending in a tab, which a read trims, so it would never be found (IniFileService.h); Wine writes it"},
    {"refused_tab_at_key_end", "step 01 bytes",
     "(no file)",
     "[S]\\r\\nkey\\t=1\\r\\n",
     "The engine refuses a key ending in a tab, which a read trims, so it would never be found (IniFileService.h); Wine writes it"},

};

// Searches the table in order and returns the first entry whose case name and record both match
// exactly; nullptr means the record must agree with Wine.
const ExpectedDifference* FindExpectedDifference(const QString& caseName, const QString& record)
{
    for (const ExpectedDifference& difference : ExpectedDifferences) {
        if (caseName == QLatin1String(difference.caseName)
            && record == QLatin1String(difference.record))
            return &difference;
    }
    return nullptr;
}

// Pads the step to at least two decimal digits: step 2 with "bytes" gives "step 02 bytes". Step
// 100 keeps all three digits.
QString RecordKey(int step, const QString& kind)
{
    return QStringLiteral("step %1 %2").arg(step, 2, 10, QChar(u'0')).arg(kind);
}

// ---------------------------------------------------------------------------
// Showing answers and bytes readably: printable ASCII as is, a backslash
// doubled, \r \n \t \0, \uXXXX (text) or \xNN (bytes) for the rest, and a run
// of more than eight equal characters as one of them and \*count.

QString ShowUnit(uint unit, bool bytes)
{
    // Handles escapes before the printable range, so a backslash in the data is doubled and can
    // never be confused with an escape.
    switch (unit) {
    case '\\': return QStringLiteral("\\\\");
    case '\r': return QStringLiteral("\\r");
    case '\n': return QStringLiteral("\\n");
    case '\t': return QStringLiteral("\\t");
    case 0: return QStringLiteral("\\0");
    default: break;
    }
    // Printable ASCII from space to tilde is shown unchanged.
    if (unit >= 0x20 && unit < 0x7F)
        return QString(QChar(unit));
    return bytes ? QStringLiteral("\\x%1").arg(unit, 2, 16, QChar(u'0'))
                 : QStringLiteral("\\u%1").arg(unit, 4, 16, QChar(u'0'));
}

// Walks the units in runs of equal values so that long repeats stay short in failure messages and
// in the table.
QString ShowUnits(const QList<uint>& units, bool bytes)
{
    QString shown;
    for (qsizetype i = 0; i < units.size();) {
        qsizetype run = 1;
        while (i + run < units.size() && units[i + run] == units[i])
            ++run;
        // Only runs longer than eight are folded: 2047 'd' characters show as d\*2047, while eight
        // equal units are written out in full.
        if (run > 8) {
            shown += ShowUnit(units[i], bytes) + QStringLiteral("\\*%1").arg(run);
        } else {
            for (qsizetype j = 0; j < run; ++j)
                shown += ShowUnit(units[i], bytes);
        }
        // Jumps past the whole run, so each unit is shown once or counted once.
        i += run;
    }
    return shown;
}

QString ShowText(const QString& text)
{
    QList<uint> units;
    for (const QChar c : text)
        units.append(c.unicode());
    return ShowUnits(units, false);
}

// The cast to unsigned char keeps bytes from 0x80 up from turning into negative values before they
// are shown.
QString ShowBytes(const QByteArray& bytes)
{
    QList<uint> units;
    for (const char byte : bytes)
        units.append(static_cast<unsigned char>(byte));
    return ShowUnits(units, true);
}

// A missing file shows as "(no file)", the same form ShowWineRecord gives for Wine's "-", so a
// missing file on both sides compares equal.
QString ShowFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("(no file)");
    // A file that exists but cannot be opened gets its own marker, which no Wine record produces.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(unreadable)");
    return ShowBytes(file.readAll());
}

// ---------------------------------------------------------------------------
// The engine's side

QString AsList(const QStringList& items)
{
    // Ends every item with a NUL, so {"Green"} becomes "Green\0" and an empty list becomes an
    // empty string.
    QString list;
    for (const QString& item : items)
        list += item + QChar(u'\0');
    return list;
}

// Turns a write's outcome into an answer: invalid_argument gives "refused", IniWriteError gives
// "failed", and success gives "ok". Any other exception escapes and ends the case.
QString Change(const std::function<void()>& change)
{
    try {
        change();
    } catch (const std::invalid_argument&) {
        return QStringLiteral("refused");
    } catch (const IniWriteError&) {
        return QStringLiteral("failed");
    }
    return QStringLiteral("ok");
}

QString EngineAnswer(IniFileService& service, const inireplay::Operation& op)
{
    // The operation's fields are UTF-16 strings; they are converted once here for every action.
    const QString section = QString::fromStdU16String(op.section);
    const QString key = QString::fromStdU16String(op.key);
    const QString value = QString::fromStdU16String(op.value);
    // op.value serves as the default of a read, so an answer equal to it means no value was found.
    if (op.action == "read")
        return service.ReadString(section, key, value);
    if (op.action == "keys")
        return AsList(service.ReadSection(section));
    if (op.action == "sections")
        return AsList(service.ReadSections());
    if (op.action == "section")
        return AsList(service.ReadSectionValues(section));
    if (op.action == "write")
        return Change([&] { service.WriteString(section, key, value); });
    if (op.action == "delete")
        return Change([&] { service.DeleteKey(section, key); });
    if (op.action == "erase")
        return Change([&] { service.EraseSection(section); });
    // An action this replay does not know stops the case with an exception instead of recording an
    // answer.
    throw std::runtime_error("unknown operation: " + op.action);
}

// ---------------------------------------------------------------------------
// Wine's side

QString ZDrivePath(const QString& path)
{
    // On Linux toNativeSeparators leaves '/' as it is, so the replace does the conversion:
    // "/tmp/w/a.ini" becomes "Z:\tmp\w\a.ini". Wine's Z: drive maps the Unix root.
    return QStringLiteral("Z:") + QDir::toNativeSeparators(path).replace(u'/', u'\\');
}

// Treats the hex as big-endian UTF-16: each pair of bytes gives one code unit, high byte first, so
// "00E4" gives U+00E4. A lone trailing byte is dropped.
QString DecodeUnits(const QByteArray& hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8)
                                            | static_cast<unsigned char>(bytes[i + 1])));
    return text;
}

// A bytes record carries the file's bytes in hex, or "-" when no file exists; every other kind is
// text in UTF-16 hex. Both go through the same Show functions as the engine's records, so the two
// compare form for form.
QString ShowWineRecord(const QByteArray& kind, const QByteArray& payload)
{
    if (kind == "bytes")
        return payload == "-" ? QStringLiteral("(no file)") : ShowBytes(QByteArray::fromHex(payload));
    return ShowText(DecodeUnits(payload));
}

// Each output line holds four tab-separated fields: case name, step number, kind and hex payload.
// The result is one Records map per case, with the same keys that ReplayWithEngine builds.
QHash<QString, Records> ParseWineOutput(const QByteArray& output)
{
    QHash<QString, Records> cases;
    for (const QByteArray& line : output.split('\n')) {
        // Removes CR so that CR LF lines split the same way as LF lines.
        const QList<QByteArray> fields = QByteArray(line).replace('\r', "").split('\t');
        // Blank lines and any other lines without exactly four fields are skipped.
        if (fields.size() != 4)
            continue;
        // A step that is not a number reads as 0. The record then names step 00, which the engine
        // never produces.
        const QString key = RecordKey(fields[1].toInt(), QString::fromLatin1(fields[2]));
        // insert replaces an earlier record with the same key, so a repeated line counts only
        // once, with its last payload.
        cases[QString::fromUtf8(fields[0])].insert(key, ShowWineRecord(fields[2], fields[3]));
    }
    return cases;
}

}  // namespace

// initTestCase runs Wine once for every case and keeps its records in wine_. Each data row then
// replays one case through the engine in its own file under work_, and the two record maps are
// compared.
class TestIniDifferential : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void engineAgreesWithWine_data();
    void engineAgreesWithWine();
    void expectedDifferencesNameReplayedRecords();

private:
    QString FixturePath(const std::string& file) const;
    std::vector<inireplay::Operation> CaseOperations(const QString& caseName) const;
    Records ReplayWithEngine(const QString& caseName) const;

    // The fixture directory comes from a build-time macro; operations.tsv and the fixture INI
    // files live below it in ini.
    QString fixtures_ = QStringLiteral(OMBREL_FIXTURES_DIR "/ini");
    // Every operation of every case, in file order; that order fixes the step numbers on both
    // sides.
    std::vector<inireplay::Operation> operations_;
    // Wine's records, one Records map per case name, filled once by initTestCase.
    QHash<QString, Records> wine_;
    // Holds the engine and wine working directories; both are removed with the test object.
    QTemporaryDir work_;
};

QString TestIniDifferential::FixturePath(const std::string& file) const
{
    return fixtures_ + u'/' + QString::fromStdString(file);
}

// Keeps the operations of one case in file order, so the n-th operation becomes step n.
std::vector<inireplay::Operation> TestIniDifferential::CaseOperations(const QString& caseName) const
{
    std::vector<inireplay::Operation> ops;
    for (const inireplay::Operation& op : operations_) {
        if (QString::fromStdString(op.caseName) == caseName)
            ops.push_back(op);
    }
    return ops;
}

Records TestIniDifferential::ReplayWithEngine(const QString& caseName) const
{
    const std::vector<inireplay::Operation> ops = CaseOperations(caseName);
    // One file per case under engine, so no case sees another case's changes.
    const QString path = work_.filePath(QStringLiteral("engine/") + caseName + QStringLiteral(".ini"));
    // The first operation's file names the fixture that is copied. "-" starts the case with no
    // file, as the missing-file cases need. QFile::copy does not overwrite, so the target must not
    // exist.
    if (ops.front().file != "-" && !QFile::copy(FixturePath(ops.front().file), path))
        throw std::runtime_error("cannot copy " + ops.front().file);
    IniFileService service(path);
    Records records;
    // Steps count from 1, so the first operation records as "step 01".
    int step = 0;
    for (const inireplay::Operation& op : ops) {
        ++step;
        // Every operation records an answer; reads give text, and changes give ok, refused or
        // failed.
        records.insert(RecordKey(step, QStringLiteral("answer")), ShowText(EngineAnswer(service, op)));
        // Only actions that change the file also record its bytes, taken right after the change,
        // even if the change was refused.
        if (inireplay::changesFile(op.action))
            records.insert(RecordKey(step, QStringLiteral("bytes")), ShowFile(path));
    }
    return records;
}

void TestIniDifferential::initTestCase()
{
    QVERIFY(work_.isValid());
    QFile list(fixtures_ + QStringLiteral("/operations.tsv"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    // The same list is handed to the Windows program below, so both sides replay identical
    // operations.
    operations_ = inireplay::parseOperations(list.readAll().toStdString());
    QVERIFY(!operations_.empty());
    // QFile::copy creates no directories, so the engine directory must exist before the first
    // replay.
    QVERIFY(QDir(work_.path()).mkpath(QStringLiteral("engine")));
    QVERIFY(QDir(work_.path()).mkpath(QStringLiteral("wine")));

    QProcess wine;
    // The runner gets the Wine prefix and the replay program, then the operation list, the
    // fixtures and the output directory as Z: paths the Windows program can open.
    wine.start(QStringLiteral(OMBREL_WINE_RUN),
               {QStringLiteral(OMBREL_WINE_PREFIX), QStringLiteral(OMBREL_INI_REPLAY_PROGRAM),
                ZDrivePath(list.fileName()), ZDrivePath(fixtures_), ZDrivePath(work_.filePath(QStringLiteral("wine")))});
    // One Wine run covers every case, so the limit of 240 seconds is for the whole list.
    QVERIFY2(wine.waitForFinished(240000), "the replay under Wine did not finish");
    const QByteArray errors = wine.readAllStandardError().trimmed();
    // Exit code 77, the usual skip code of test harnesses, means Wine cannot run here. QSKIP in
    // initTestCase skips every test of the class.
    if (wine.exitStatus() == QProcess::NormalExit && wine.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("Wine cannot run here: ") + QString::fromLocal8Bit(errors)));
    // Any other abnormal end fails with Wine's standard error as the message.
    QVERIFY2(wine.exitStatus() == QProcess::NormalExit && wine.exitCode() == 0, errors.constData());
    // Output is read only after the process has finished, so the records are complete.
    wine_ = ParseWineOutput(wine.readAllStandardOutput());
}

void TestIniDifferential::engineAgreesWithWine_data()
{
    // One row per case, in order of first appearance; the row tag is the case name, so a single
    // case can be run by name.
    QTest::addColumn<QString>("caseName");
    QStringList seen;
    for (const inireplay::Operation& op : operations_) {
        const QString caseName = QString::fromStdString(op.caseName);
        if (seen.contains(caseName))
            continue;
        seen.append(caseName);
        QTest::newRow(op.caseName.c_str()) << caseName;
    }
}

// Every answer and every written file as Wine gives it, but for the listed
// differences, which must be exactly as listed.
void TestIniDifferential::engineAgreesWithWine()
{
    QFETCH(QString, caseName);
    const Records ours = ReplayWithEngine(caseName);
    const Records wine = wine_.value(caseName);
    // Both sides must have produced the same steps and kinds before values are compared. A
    // mismatch here stops the case.
    QCOMPARE(ours.keys(), wine.keys());
    // Mismatches are collected so that every wrong record of a case is reported in one failure.
    QStringList faults;
    for (auto record = ours.cbegin(); record != ours.cend(); ++record) {
        const QString& theirs = wine.value(record.key());
        const ExpectedDifference* expected = FindExpectedDifference(caseName, record.key());
        // A record that is not listed must be identical on both sides.
        if (!expected && *record != theirs)
            faults << record.key() + QStringLiteral(": engine \"%1\", Wine \"%2\"").arg(*record, theirs);
        // A listed record must match both listed forms exactly, so a change on either side shows
        // even where a difference is expected.
        if (expected && (*record != QString::fromUtf8(expected->ours) || theirs != QString::fromUtf8(expected->wine)))
            faults << record.key()
                          + QStringLiteral(": not the listed difference: engine \"%1\" (listed \"%2\"), Wine \"%3\" (listed \"%4\")")
                                .arg(*record, QString::fromUtf8(expected->ours), theirs, QString::fromUtf8(expected->wine));
    }
    // All collected mismatches are printed, one per line.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// A listed difference that names no replayed record would never be checked.
void TestIniDifferential::expectedDifferencesNameReplayedRecords()
{
    // Checks that each table entry names a record that Wine produced. wine_.value gives an empty
    // map for an unknown case name, so a misspelled case or record fails here.
    for (const ExpectedDifference& difference : ExpectedDifferences) {
        const QString caseName = QString::fromUtf8(difference.caseName);
        QVERIFY2(wine_.value(caseName).contains(QString::fromUtf8(difference.record)),
                 qPrintable(caseName + u' ' + QString::fromUtf8(difference.record)));
        // An entry that lists the same form for both sides would state no difference at all.
        QVERIFY2(QByteArray(difference.ours) != QByteArray(difference.wine), difference.caseName);
    }
}

// Runs without a GUI; QProcess and the file work need only a QCoreApplication.
QTEST_GUILESS_MAIN(TestIniDifferential)
#include "tst_ini_differential.moc"
