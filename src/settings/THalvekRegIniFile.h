// A registry key presented as an INI file: its subkeys are the sections and
// their values the idents. Every value written here is a registry string,
// numbers as decimal text and Booleans as "1" and "0". An empty section name
// stands for the key itself.
#pragma once

#include "platform/registry.h"

#include <QString>
#include <QStringList>

#include <utility>

class THalvekRegIniFile {
public:
    // Opens `fileName` (a key path below `key`) for reading, or for writing,
    // creating every missing key on the way. A path that cannot be opened for
    // reading reads as an empty key; one that cannot be created for writing
    // throws RegistryError ("Failed to create key ..."). `remoteComputer` is
    // accepted and not used.
    THalvekRegIniFile(platform::registry::RootKey key, bool readOnly, const QString& fileName,
                      const QString& remoteComputer = QString());

    // The key path this object was opened on.
    QString FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);

    // Value names of the section's subkey.
    QStringList ReadSection(const QString& section) const;
    // Subkey names of the key.
    QStringList ReadSections() const;
    // "name=value" per value of the section.
    QStringList ReadSectionValues(const QString& section) const;

    void DeleteKey(const QString& section, const QString& ident);
    // Deletes the section's subkey with everything below it. The empty
    // section (the key itself) loses its values but keeps its subkeys, so
    // erasing never reaches the other sections or beyond the key.
    void EraseSection(const QString& section);
    // EraseSection, then WriteString of each entry (ident, value) in turn.
    // A registry value may hold any text, so no entry is refused up front.
    void ReplaceSection(const QString& section, const QList<std::pair<QString, QString>>& entries);

private:
    // The key of a section, opened for reading; false when it is missing.
    bool OpenSectionForReading(const QString& section, platform::registry::Key& sectionKey) const;
    // The key of a section, created when missing; throws RegistryError.
    void OpenSectionForWriting(const QString& section, platform::registry::Key& sectionKey) const;

    platform::registry::Key key_;
    QString fileName_;
    bool readOnly_;
};
