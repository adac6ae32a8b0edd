// Object properties in the registry, in the registry's own value types:
// integers as DWORD values (as text where the value already exists as text),
// floating-point numbers as the eight bytes of a double, strings as strings.
// Sections are subkeys; the empty section is the key itself.
#pragma once

#include "platform/registry.h"
#include "settings/ObjectPropertyStore.h"

class RegistryObjectStore : public ObjectPropertyStore {
public:
    // Opens `path` below `root`: created for writing, read-only for reading.
    // A path that cannot be opened for reading reads as empty; one that
    // cannot be created throws RegistryError.
    RegistryObjectStore(platform::registry::RootKey root, const QString& path, bool readOnly);

    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const override;
    void WriteInteger(const QString& section, const QString& ident, int value) override;
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const override;
    void WriteFloat(const QString& section, const QString& ident, double value) override;
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;

private:
    bool ReadValue(const QString& section, const QString& ident, platform::registry::Value& value) const;
    void WriteValue(const QString& section, const QString& ident, const platform::registry::Value& value);

    platform::registry::Key key_;
    bool readOnly_;
};
