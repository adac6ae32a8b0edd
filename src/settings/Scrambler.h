// Scrambling of texts the settings keep out of plain sight (e.g. a saved
// password), and the printable form in which scrambled text is stored.
//
// This is obfuscation, not encryption: it keeps a value from being read at a
// glance in the settings file, but anyone with the program, or with a few
// scrambled samples, can recover it. Never rely on it for secrets that matter.
//
// Only the low byte of each UTF-16 code unit is scrambled; the high byte is
// lost, so only texts in the range U+0000..U+00FF (Latin-1) come back intact.
#pragma once

#include <QString>
#include <QtGlobal>

namespace scrambler {

// The key the settings use when the caller gives none.
constexpr quint16 DefaultEncKey = 0x5C1D;

// Factor and increment of the running-key step.
constexpr quint16 KeyFactor = 0x9E35;
constexpr quint16 KeyIncrement = 0x2B67;

// A text of the same length, each unit a value 0..255: the low byte of the
// input unit XOR the high byte of a running key that starts at `key` and is
// stirred by every scrambled byte.
QString Scramble(const QString& s, quint16 key);

// Undoes Scramble with the same key (for texts in U+0000..U+00FF).
QString Unscramble(const QString& s, quint16 key);

// Scrambled text may hold any code 0..255 (NUL, line breaks, "=", quotes,
// blanks at either end) which a line of a settings file cannot keep. The
// stored form is printable ASCII only: every unit outside '!'..'~', and "%"
// and both quote characters, is written as "%" and two upper-case hex digits
// (a unit above 0xFF, which scrambled text never holds, as "%u" and four).
QString ToStoredForm(const QString& scrambled);

// Reverses ToStoredForm exactly; a "%" that does not start a valid sequence
// is kept as it is.
QString FromStoredForm(const QString& stored);

} // namespace scrambler
