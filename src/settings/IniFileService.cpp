/*
 * Reads and changes one INI file by the rules of the Windows profile functions. Each read loads
 * the whole file into a fresh IniDocument through Load, finds the first section of the caller's
 * name with FindSection, and scans that section's lines with inisyntax::parse. Each change goes
 * through Change, which holds the file's FileUpdateLock while it loads the document, applies a
 * lambda and saves the whole file; read, lock and save failures all surface as IniWriteError. The
 * write methods run CheckWrite on every name and value before calling Change, so a refused name
 * throws before the file is locked or read. Line indexes from the finder helpers hold only for the
 * document they were computed on.
 */
#include "settings/IniFileService.h"

#include "platform/platform.h"
#include "settings/IniDocument.h"
#include "settings/IniLineSyntax.h"
#include "settings/SettingsErrors.h"
#include "util/AtomicFile.h"
#include "util/FileUpdateLock.h"
#include "util/ReadOnlyFile.h"
#include "util/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

using inisyntax::LineKind;
using inisyntax::ParsedLine;

namespace {

// The profile functions fill a caller's buffer; the service reads with one of
// 2048 characters, the last of which is the terminating NUL.
constexpr qsizetype MaxReturnedLength = 2047;

// ---------------------------------------------------------------------------
// File names

bool HasFolderPart(const QString& fileName)
{
    // A name with any folder part differs from its last component: "app.ini" matches, "./app.ini"
    // and "sub/app.ini" do not.
    return QFileInfo(fileName).fileName() != fileName;
}

QString ResolveFileName(const QString& fileName)
{
    if (!HasFolderPart(fileName)) {
        // With an empty Windows folder the bare name falls through and is resolved against the
        // current folder. Otherwise "app.ini" and a folder "C:\Windows" give "C:\Windows\app.ini".
        const std::u16string windowsFolder = platform::windowsDirectory();
        if (!windowsFolder.empty())
            return QDir::toNativeSeparators(
                QString::fromStdU16String(platform::withTrailingDelimiter(windowsFolder)) + fileName);
    }
    // absoluteFilePath resolves against the current folder at the time of this call, which is
    // construction, so a later change of folder does not move the file.
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

// ---------------------------------------------------------------------------
// Finding sections and keys

// The first section of a name: its header line and the line after its last.
struct SectionSpan {
    // -1 means the section was not found. end is the next section header's index, or lineCount()
    // when none follows.
    qsizetype header = -1;
    qsizetype end = -1;
    bool found() const { return header >= 0; }
};

bool IsSectionHeader(const QString& line)
{
    return inisyntax::parse(line).kind == LineKind::Section;
}

bool IsEntry(LineKind kind)
{
    return kind == LineKind::Key || kind == LineKind::Text;
}

qsizetype NextSectionHeader(const IniDocument& document, qsizetype from)
{
    qsizetype index = from;
    // Stops at the next section header or at lineCount(), so the result is always one past the
    // section's last line.
    while (index < document.lineCount() && !IsSectionHeader(document.line(index)))
        ++index;
    return index;
}

SectionSpan FindSection(const IniDocument& document, QStringView name)
{
    // Returns at the first match, so a later section of the same name is never read. With [A] at 0
    // and [B] at 4, "A" gives {0, 4}.
    for (qsizetype i = 0; i < document.lineCount(); ++i) {
        const ParsedLine parsed = inisyntax::parse(document.line(i));
        if (parsed.kind == LineKind::Section && inisyntax::sameName(parsed.name, name))
            return {i, NextSectionHeader(document, i + 1)};
    }
    return {};
}

// The lines of the section's keys whose names are not empty: those the key
// enumeration reports (an empty name would end its NUL-separated list).
QList<qsizetype> ListedKeyLines(const IniDocument& document, SectionSpan span)
{
    QList<qsizetype> lines;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const ParsedLine parsed = inisyntax::parse(document.line(i));
        if (parsed.kind == LineKind::Key && !parsed.name.isEmpty())
            lines.append(i);
    }
    return lines;
}

QList<qsizetype> KeyLinesNamed(const IniDocument& document, SectionSpan span, QStringView name)
{
    QList<qsizetype> lines;
    // Unlike FindKey, this collects every line of the name, in ascending order as removeLines
    // requires, so DeleteKey removes duplicates too.
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const ParsedLine parsed = inisyntax::parse(document.line(i));
        if (parsed.kind == LineKind::Key && inisyntax::sameName(parsed.name, name))
            lines.append(i);
    }
    return lines;
}

qsizetype FindKey(const IniDocument& document, SectionSpan span, QStringView name)
{
    // Only the first key of a name counts; -1 when the section has none.
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const ParsedLine parsed = inisyntax::parse(document.line(i));
        if (parsed.kind == LineKind::Key && inisyntax::sameName(parsed.name, name))
            return i;
    }
    return -1;
}

// The last key or other entry of the section, or its header when it has none.
qsizetype LastEntry(const IniDocument& document, SectionSpan span)
{
    // Scans backwards so comments and blank lines after the last entry stay after a new key. With
    // the header at 2, a key at 3 and a blank line at 4 (end 5), this gives 3 and the new key goes
    // in at 4.
    for (qsizetype i = span.end - 1; i > span.header; --i) {
        if (IsEntry(inisyntax::parse(document.line(i)).kind))
            return i;
    }
    return span.header;
}

QString KeyName(const IniDocument& document, qsizetype line)
{
    return inisyntax::parse(document.line(line)).name.toString();
}

QString ValueAt(const IniDocument& document, qsizetype line, qsizetype maxLength = MaxReturnedLength)
{
    const QString& text = document.line(line);
    const ParsedLine parsed = inisyntax::parse(text);
    // The value runs from parse's valueStart to the end of the line; it is cleaned before the cut
    // to maxLength.
    return inisyntax::cleanValue(QStringView(text).sliced(parsed.valueStart)).left(maxLength);
}

// The default as the profile functions return it: without trailing spaces.
QString ReturnedDefault(const QString& defaultValue, qsizetype maxLength)
{
    // Cuts at the first NUL, then drops only trailing spaces (tabs stay), then cuts the length:
    // "abc  " gives "abc".
    QString text = inisyntax::upToNul(defaultValue);
    while (text.endsWith(u' '))
        text.chop(1);
    return text.left(maxLength);
}

// ---------------------------------------------------------------------------
// Changing the document

void RejectLineBreaks(const QString& what, const QString& text)
{
    // Throws before any lock or read, so a refused write leaves the file as it was.
    if (text.contains(u'\r') || text.contains(u'\n'))
        throw std::invalid_argument(what.toStdString() + " holds a line break: " + text.toStdString());
}

// A key line whose first non-blank character is '[' or ';' reads back as a
// section header or a comment.
void RejectKeyThatStartsAnotherLineKind(const QString& key)
{
    // Leading blanks are skipped first, so " ;x" and "\t[x" are refused as well.
    const qsizetype first = inisyntax::skipBlanks(key, 0);
    if (first < key.size() && (key[first] == u'[' || key[first] == u';'))
        throw std::invalid_argument("The key name would read as a section header or a comment: " + key.toStdString());
}

// A section header ends at its first ']': the rest of the name would be lost.
void RejectBracketInSection(const QString& section)
{
    if (section.contains(u']'))
        throw std::invalid_argument("The section name holds a ']': " + section.toStdString());
}

// A read drops the blanks (tabs included) around a name in the file, while a
// name passed in loses only its spaces: a name that still has a tab at one end
// would be written but never found again, and each write would add it anew.
void RejectBlankEnds(const QString& what, const QString& name)
{
    // callerName has already dropped surrounding spaces, so a blank still found at the first or
    // last character is a tab, as in "\tkey".
    if (!name.isEmpty() && (inisyntax::skipBlanks(name, 0) > 0 || inisyntax::skipBlanks(name.right(1), 0) > 0))
        throw std::invalid_argument(what.toStdString() + " begins or ends with a tab: " + name.toStdString());
}

// A key line ends its name at the first '=': the rest would read as value.
void RejectEqualsSignInKey(const QString& key)
{
    if (key.contains(u'='))
        throw std::invalid_argument("The key name holds a '=': " + key.toStdString());
}

// Names as callerName gives them, the value cut at a NUL.
void CheckWrite(const QString& sectionName, const QString& keyName, const QString& text)
{
    // The section name is checked completely before the key, and line breaks come first in each,
    // which decides which message a name with several faults gets.
    RejectLineBreaks(QStringLiteral("The section name"), sectionName);
    RejectBracketInSection(sectionName);
    RejectBlankEnds(QStringLiteral("The section name"), sectionName);
    RejectLineBreaks(QStringLiteral("The key name"), keyName);
    RejectKeyThatStartsAnotherLineKind(keyName);
    RejectEqualsSignInKey(keyName);
    RejectBlankEnds(QStringLiteral("The key name"), keyName);
    RejectLineBreaks(QStringLiteral("The value"), text);
}

void AppendSection(IniDocument& document, const QString& section, const QString& keyLine)
{
    // insertLine at lineCount() appends, and it gives a last line without a break one, so the
    // header never joins the previous line.
    document.insertLine(document.lineCount(), u'[' + section + u']');
    document.insertLine(document.lineCount(), keyLine);
}

void SetValue(IniDocument& document, const QString& section, const QString& key, const QString& value)
{
    const SectionSpan span = FindSection(document, section);
    // Three cases: no section appends section and key at the end, no key inserts after the last
    // entry, an existing key is rewritten in place.
    if (!span.found()) {
        AppendSection(document, section, key + u'=' + value);
        return;
    }
    const qsizetype line = FindKey(document, span, key);
    if (line < 0) {
        document.insertLine(LastEntry(document, span) + 1, key + u'=' + value);
        return;
    }
    // The line keeps everything up to the old value: indentation, the key's
    // spelling, the spacing around the '='. A value that brings blanks of its
    // own takes the place of that spacing, or each rewrite would add to it.
    const QString& text = document.line(line);
    const qsizetype valueStart = inisyntax::parse(text).valueStart;
    const bool valueBringsBlanks = inisyntax::skipBlanks(value, 0) > 0;
    // For "k = old", with valueStart just past the '=', writing "new" keeps "k = " and gives "k =
    // new". Writing " new" cuts at valueStart and also gives "k = new", not "k =  new".
    const qsizetype valueBegin = valueBringsBlanks ? valueStart : inisyntax::skipBlanks(text, valueStart);
    document.setLine(line, text.left(valueBegin) + value);
}

// Every section of the name with its keys and lines without '='; comments and
// blank lines inside are not part of it.
QList<qsizetype> SectionLines(const IniDocument& document, QStringView name)
{
    QList<qsizetype> lines;
    // Unlike FindSection, inside is reset at every header, so every section of the name is
    // gathered: [A],[B],[a] collects the first and third blocks.
    bool inside = false;
    for (qsizetype i = 0; i < document.lineCount(); ++i) {
        const ParsedLine parsed = inisyntax::parse(document.line(i));
        if (parsed.kind == LineKind::Section)
            inside = inisyntax::sameName(parsed.name, name);
        // Comments and blank lines inside the section are not added and so survive EraseSection.
        if (inside && (parsed.kind == LineKind::Section || IsEntry(parsed.kind)))
            lines.append(i);
    }
    return lines;
}

// ---------------------------------------------------------------------------
// Numbers

bool IsDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int HexDigitValue(QChar c)
{
    if (IsDecimalDigit(c))
        return c.unicode() - u'0';
    // Setting bit 0x20 lowercases ASCII letters ('A' 0x41 becomes 'a' 0x61), so one range check
    // covers both cases.
    const auto lower = static_cast<char16_t>(c.unicode() | 0x20);
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

std::optional<std::uint32_t> ParseHexPattern(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (QChar c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // Accumulating in 64 bits catches overflow before it wraps: "1FFFFFFFF" exceeds UINT32_MAX
        // at its ninth digit and is refused.
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<int> ParseHex(QStringView digits, bool negative)
{
    const std::optional<std::uint32_t> pattern = ParseHexPattern(digits);
    if (!pattern)
        return std::nullopt;
    // The digits are a 32-bit pattern; the sign negates it modulo 2^32.
    const std::uint32_t signedPattern = negative ? 0u - *pattern : *pattern;
    return static_cast<int>(static_cast<std::int32_t>(signedPattern));
}

std::optional<int> ParseDecimal(QStringView digits, bool negative)
{
    if (digits.isEmpty())
        return std::nullopt;
    // A negative number may reach 2147483648 so that INT32_MIN fits, while a positive "2147483648"
    // is refused.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (!IsDecimalDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    // Negating in 64 bits before narrowing keeps 2147483648 exact as -2147483648.
    return static_cast<int>(negative ? -value : value);
}

std::optional<int> ParseUnsigned(QStringView text, bool negative)
{
    // The prefix comes after the sign: "-$10" gives -16. "$" or "0x" alone leaves no digits and
    // gives nullopt.
    if (text.startsWith(u'$'))
        return ParseHex(text.sliced(1), negative);
    if (text.startsWith(u"0x") || text.startsWith(u"0X"))
        return ParseHex(text.sliced(2), negative);
    return ParseDecimal(text, negative);
}

}  // namespace

// ---------------------------------------------------------------------------

IniFileService::IniFileService(const QString& fileName) : fileName_(ResolveFileName(fileName)) {}

QString IniFileService::FileName() const
{
    return fileName_;
}

QString IniFileService::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return ReadValue(section, ident, defaultValue, MaxReturnedLength);
}

QString IniFileService::ReadWholeString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return ReadValue(section, ident, defaultValue, std::numeric_limits<qsizetype>::max());
}

QString IniFileService::ReadValue(const QString& section, const QString& ident, const QString& defaultValue,
                                  qsizetype maxLength) const
{
    IniDocument document;
    // An unreadable file gives the default just as a missing section or key does.
    if (!Load(document))
        return ReturnedDefault(defaultValue, maxLength);
    const SectionSpan span = FindSection(document, inisyntax::callerName(section));
    const qsizetype line = span.found() ? FindKey(document, span, inisyntax::callerName(ident)) : -1;
    return line < 0 ? ReturnedDefault(defaultValue, maxLength) : ValueAt(document, line, maxLength);
}

int IniFileService::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    // The empty default makes a missing key yield "", which ParseDecimal rejects as empty, so
    // defaultValue comes back.
    return ParseInteger(ReadString(section, ident, QString()), defaultValue);
}

bool IniFileService::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    // Any nonzero number is true: "2" and "-1" give true, while unparsable text gives the default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void IniFileService::WriteString(const QString& section, const QString& ident, const QString& value)
{
    const QString sectionName = inisyntax::callerName(section);
    const QString keyName = inisyntax::callerName(ident);
    const QString text = inisyntax::upToNul(value);
    // All checks happen before Change, so a refused name throws without taking the lock or reading
    // the file.
    CheckWrite(sectionName, keyName, text);
    Change([&](IniDocument& document) { SetValue(document, sectionName, keyName, text); });
}

void IniFileService::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void IniFileService::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFileService::ReadSection(const QString& section) const
{
    IniDocument document;
    if (!Load(document))
        return {};
    const SectionSpan span = FindSection(document, inisyntax::callerName(section));
    if (!span.found())
        return {};
    QStringList keys;
    for (const qsizetype line : ListedKeyLines(document, span))
        keys.append(KeyName(document, line));
    return keys;
}

QStringList IniFileService::ReadSections() const
{
    IniDocument document;
    if (!Load(document))
        return {};
    QStringList sections;
    for (qsizetype i = 0; i < document.lineCount(); ++i) {
        const ParsedLine parsed = inisyntax::parse(document.line(i));
        // Empty section names are left out, as in the key enumeration.
        if (parsed.kind == LineKind::Section && !parsed.name.isEmpty())
            sections.append(parsed.name.toString());
    }
    return sections;
}

QStringList IniFileService::ReadSectionValues(const QString& section) const
{
    IniDocument document;
    if (!Load(document))
        return {};
    const SectionSpan span = FindSection(document, inisyntax::callerName(section));
    if (!span.found())
        return {};
    // A key listed twice shows the value of its first line, as ReadString
    // would give it; the values are looked up once per name.
    QHash<QString, QString> firstValues;
    QStringList entries;
    for (const qsizetype line : ListedKeyLines(document, span)) {
        const QString name = KeyName(document, line);
        // Keyed by the case-folded name, so "Key=1" followed by "KEY=2" yields "Key=1" and
        // "KEY=1", the first line's value for both.
        auto value = firstValues.constFind(name.toCaseFolded());
        if (value == firstValues.constEnd())
            value = firstValues.insert(name.toCaseFolded(), ValueAt(document, line));
        entries.append(name + u'=' + *value);
    }
    return entries;
}

bool IniFileService::SectionExists(const QString& section) const
{
    IniDocument document;
    if (!Load(document))
        return false;
    const SectionSpan span = FindSection(document, inisyntax::callerName(section));
    // A section holding only comments, lines without '=' or keys with empty names counts as
    // missing.
    return span.found() && !ListedKeyLines(document, span).isEmpty();
}

bool IniFileService::ValueExists(const QString& section, const QString& ident) const
{
    const QString keyName = inisyntax::callerName(ident);
    IniDocument document;
    // An empty key name gives false without reading the file.
    if (keyName.isEmpty() || !Load(document))
        return false;
    const SectionSpan span = FindSection(document, inisyntax::callerName(section));
    return span.found() && FindKey(document, span, keyName) >= 0;
}

void IniFileService::DeleteKey(const QString& section, const QString& ident)
{
    // Only IniWriteError is caught. When the file is missing, Change loads an empty document and
    // saves it, which creates an empty file.
    try {
        Change([&](IniDocument& document) {
            const SectionSpan span = FindSection(document, inisyntax::callerName(section));
            if (span.found())
                document.removeLines(KeyLinesNamed(document, span, inisyntax::callerName(ident)));
        });
    } catch (const IniWriteError&) {
        // Deleting is best effort: a key that cannot be removed stays.
    }
}

void IniFileService::EraseSection(const QString& section)
{
    // No names are checked here. With no matching section nothing is removed, but the file is
    // still read and saved.
    Change([&](IniDocument& document) {
        document.removeLines(SectionLines(document, inisyntax::callerName(section)));
    });
}

void IniFileService::ReplaceSection(const QString& section, const QList<std::pair<QString, QString>>& entries)
{
    const QString sectionName = inisyntax::callerName(section);
    QList<std::pair<QString, QString>> checked;
    // Every entry is checked before Change, so the first refused entry throws with the file
    // untouched.
    for (const auto& [ident, value] : entries) {
        const QString keyName = inisyntax::callerName(ident);
        const QString text = inisyntax::upToNul(value);
        CheckWrite(sectionName, keyName, text);
        checked.append({keyName, text});
    }
    Change([&](IniDocument& document) {
        // After the removal the first SetValue finds no section and appends one at the end of the
        // file. Later entries find it and go after its last entry; a repeated key overwrites the
        // earlier value.
        document.removeLines(SectionLines(document, sectionName));
        for (const auto& [key, text] : checked)
            SetValue(document, sectionName, key, text);
    });
}

int IniFileService::ParseInteger(const QString& text, int defaultValue)
{
    QStringView rest(text);
    // Only spaces are skipped, not tabs, and only one sign is taken: "+-5" and "\t5" give the
    // default.
    while (rest.startsWith(u' '))
        rest = rest.sliced(1);
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.sliced(1);
    return ParseUnsigned(rest, negative).value_or(defaultValue);
}

bool IniFileService::Load(IniDocument& document) const
{
    QFile file(fileName_);
    // A missing file is not an error: the empty document makes reads return defaults and lets a
    // change create the file.
    if (!file.exists()) {
        document = IniDocument();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    document = IniDocument::fromBytes(file.readAll());
    // A read failure after a successful open shows only in error(), so a partly read file counts
    // as unreadable.
    return file.error() == QFileDevice::NoError;
}

void IniFileService::Change(const std::function<void(IniDocument&)>& change) const
{
    FileUpdateLock lock(fileName_);
    // The lock lives until Change returns, so it covers the read, the change and the save.
    if (!lock.Acquire())
        throw IniWriteError(fileName_, lock.ErrorString());
    RemoveLeftoverSaveFiles(fileName_);
    IniDocument document = LoadForChange();
    // If the change throws, Save is never reached and the file stays as it was.
    change(document);
    Save(document);
}

IniDocument IniFileService::LoadForChange() const
{
    IniDocument document;
    if (!Load(document))
        throw IniWriteError(fileName_, QStringLiteral("the file cannot be read"));
    return document;
}

void IniFileService::Save(const IniDocument& document) const
{
    // Checked before writing, so a read-only file gets its own message rather than a system error.
    if (IsReadOnlyFile(fileName_))
        throw IniWriteError(fileName_, QStringLiteral("the file is read-only"));
    try {
        // SystemError is turned into IniWriteError, so callers of Change see only IniWriteError
        // for a failed save.
        WriteFileAtomically(fileName_, document.toBytes());
    } catch (const SystemError& failure) {
        throw IniWriteError(fileName_, failure.message());
    }
}
