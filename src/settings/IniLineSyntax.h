// What one line of an INI file means, read the way the Windows profile
// functions read it.
//
//   blank (space, tab, vertical tab) lines            nothing
//   first non-blank character ';'                      a comment
//   first non-blank character '['                      a section header: the name runs to the
//                                                      first ']' or the end of the line; text
//                                                      after the ']' is ignored
//   otherwise, with a '='                              a key: name before the first '=',
//                                                      value after it
//   otherwise                                          text that is neither (not a key)
// Names and values lose their surrounding blanks; a value then loses one pair
// of matching enclosing quotes (single or double).
#pragma once

#include <QString>
#include <QStringView>

namespace inisyntax {

enum class LineKind { Blank, Comment, Section, Key, Text };

struct ParsedLine {
    LineKind kind = LineKind::Blank;
    QStringView name;           // Section, Key: the name, blanks trimmed (a view into the line)
    qsizetype valueStart = -1;  // Key: where the value starts, just after the '='
};

ParsedLine parse(QStringView line);

// A key's value as it is returned: blanks trimmed, then one pair of matching
// enclosing quotes removed.
QString cleanValue(QStringView rawValue);

// The index of the first character at or after `from` that is not a blank.
qsizetype skipBlanks(QStringView text, qsizetype from);

// Section and key names are compared without regard to case.
bool sameName(QStringView fileName, QStringView callerName);

// A section or key name as a caller passes it: it ends at the first NUL
// character, as the C strings of the profile functions do, and loses
// surrounding spaces (only spaces: a tab stays part of the name).
QString callerName(const QString& name);

// Text as a C string sees it: up to the first NUL character.
QString upToNul(const QString& text);

}  // namespace inisyntax
