// The INI file service of the settings component: reads and writes an INI
// file with the rules of the Windows private-profile functions
// (GetPrivateProfileString, WritePrivateProfileString, the section-name and
// key-name enumerations), on every platform.
//
// Every call reads the file from disk; nothing is cached. A change reads the
// file, changes the lines concerned and saves the whole file atomically (a
// temporary file renamed over the old one), so the file on disk is always the
// old or the new one, never half of it. Lines that are not changed are kept
// byte for byte, comments included; the encoding and the line-break style are
// kept (see IniDocument). A new file is ANSI with CR LF line breaks.
//
// Several processes may change one file at once: each change holds the
// file's FileUpdateLock from its read to its save, so none of them saves over
// a change it has not read. A change that cannot get the lock within a few
// seconds fails like any other write. Reads take no lock, so they also work
// in a folder that cannot be written to.
//
// Names: sections and keys are found without regard to case; a name passed in
// loses surrounding spaces; the first section of a name is the only one read
// (a later section of the same name is ignored), and within it the first key
// of a name wins. Keys before the first section header belong to no section
// and cannot be read or written.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class IniDocument;

class IniFileService {
public:
    // A name without any folder part lives in the Windows folder
    // (platform::windowsDirectory()); any other relative path is relative to
    // the current folder at construction.
    explicit IniFileService(const QString& fileName);

    // The resolved path.
    QString FileName() const;

    // The value of a key: surrounding blanks and one pair of matching
    // enclosing quotes removed, at most 2047 characters. A key that is present
    // with an empty value gives "". A missing file, section or key gives the
    // default, less its trailing spaces and cut to 2047 characters, as Windows
    // returns it.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // ReadString without the 2047-character cut, for the value and for the
    // default: for text the settings component stores in an escaped form of
    // its own, which a cut would garble.
    QString ReadWholeString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // ReadString, then ParseInteger.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // ReadInteger(default ? 1 : 0) != 0.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;

    // Sets the value of the first matching key in place (the key's spelling
    // and the spacing before the old value stay as they are). A new key goes
    // after the last entry of the section, before any comments and blank lines
    // that follow it; a new section goes at the end of the file, which is
    // created as needed. The value is written as given.
    // Throws IniWriteError when the file cannot be written, and
    // std::invalid_argument, the file left untouched, for names and values
    // whose line would read back with a different meaning: a CR or LF in the
    // section, key or value (it would break the line in two), a key whose
    // first non-blank character is '[' or ';' (it would read as a section
    // header or a comment), a key holding '=' (the rest would read as the
    // value), a section name holding ']' (the name would end there, and each
    // write would add another section), and a name that after losing its
    // spaces still begins or ends with a tab (a read drops it, so the name
    // would never be found again).
    void WriteString(const QString& section, const QString& ident, const QString& value);
    // Decimal text.
    void WriteInteger(const QString& section, const QString& ident, int value);
    // "1" or "0".
    void WriteBool(const QString& section, const QString& ident, bool value);

    // The key names of the section, in file order, duplicates included.
    // Comments and lines without '=' are no keys. An empty name is left out
    // (in the NUL-separated list of the Windows enumeration it would end the
    // list); so in ReadSections.
    QStringList ReadSection(const QString& section) const;
    // The section names, in file order, duplicates included.
    QStringList ReadSections() const;
    // "key=value" for every key of ReadSection, the value as ReadString gives it.
    QStringList ReadSectionValues(const QString& section) const;
    // True when the section holds at least one key (key enumeration cannot
    // tell an empty section from a missing one).
    bool SectionExists(const QString& section) const;
    // True when the key is among the section's keys, whatever its value.
    bool ValueExists(const QString& section, const QString& ident) const;

    // Removes every line of the key in the (first) section; the section's
    // header stays. A file not yet there is created empty, as Windows does.
    // Never reports a failure.
    void DeleteKey(const QString& section, const QString& ident);
    // Removes every section of the name: its header, its keys and its lines
    // without '='. Comments and blank lines stay, as Windows keeps them.
    // Throws IniWriteError when the file cannot be written.
    void EraseSection(const QString& section);
    // EraseSection, then WriteString of each entry (key, value) in turn, as
    // one change: every name and value is checked first, and the file is read
    // and saved once, so a refused entry leaves the file as it was. The new
    // section goes at the end of the file; with no entries the section is
    // only erased. Throws as WriteString and EraseSection do.
    void ReplaceSection(const QString& section, const QList<std::pair<QString, QString>>& entries);

    // Decimal (leading spaces allowed, optional sign) or hexadecimal after "$"
    // or "0x"/"0X" (a 32-bit pattern: "$FFFFFFFF" is -1). Anything else,
    // trailing characters or a number out of range give the default.
    static int ParseInteger(const QString& text, int defaultValue);

private:
    QString ReadValue(const QString& section, const QString& ident, const QString& defaultValue,
                      qsizetype maxLength) const;
    // The file as it is now: an empty document when it does not exist, false
    // when it exists but cannot be read.
    bool Load(IniDocument& document) const;
    // Reads the file, applies `change` and saves the result, holding the
    // file's update lock throughout. Throws IniWriteError.
    void Change(const std::function<void(IniDocument&)>& change) const;
    IniDocument LoadForChange() const;
    void Save(const IniDocument& document) const;

    QString fileName_;
};
