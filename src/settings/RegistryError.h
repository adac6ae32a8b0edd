// Failures of the registry store, with the texts that callers show.
#pragma once

#include <QString>
#include <stdexcept>

class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const QString& message) : std::runtime_error(message.toStdString()) {}

    // A section's subkey could not be created (or the key path opened).
    static RegistryError CreateKeyFailed(const QString& key)
    {
        return RegistryError(QStringLiteral("Failed to create key %1").arg(key));
    }
    // A value could not be written.
    static RegistryError SetDataFailed(const QString& name)
    {
        return RegistryError(QStringLiteral("Failed to set data for '%1'").arg(name));
    }
    // A value read as text is not a registry string.
    static RegistryError InvalidDataType(const QString& name)
    {
        return RegistryError(QStringLiteral("Invalid data type for '%1'").arg(name));
    }
};
