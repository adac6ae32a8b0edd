#include "settings/RegistryObjectStore.h"

#include "settings/ConversionError.h"
#include "settings/IniFileService.h"
#include "settings/RegistryError.h"
#include "settings/TypedTextForms.h"

#include <cstring>

namespace reg = platform::registry;

namespace {

bool IsText(const reg::Value& value)
{
    return value.type == reg::ValueType::String || value.type == reg::ValueType::ExpandString;
}

}  // namespace

RegistryObjectStore::RegistryObjectStore(reg::RootKey root, const QString& path, bool readOnly) : readOnly_(readOnly)
{
    if (readOnly)
        key_.open(root, path.toStdU16String(), reg::Access::Read, false);
    else if (!key_.open(root, path.toStdU16String(), reg::Access::ReadWrite, true))
        throw RegistryError::CreateKeyFailed(path);
}

bool RegistryObjectStore::ReadValue(const QString& section, const QString& ident, reg::Value& value) const
{
    reg::Key sectionKey;
    return key_.isOpen() && key_.openSubkey(section.toStdU16String(), reg::Access::Read, false, sectionKey)
           && sectionKey.readValue(ident.toStdU16String(), value);
}

void RegistryObjectStore::WriteValue(const QString& section, const QString& ident, const reg::Value& value)
{
    reg::Key sectionKey;
    if (readOnly_ || !key_.isOpen() || !key_.openSubkey(section.toStdU16String(), reg::Access::ReadWrite, true, sectionKey))
        throw RegistryError::CreateKeyFailed(section);
    if (!sectionKey.writeValue(ident.toStdU16String(), value))
        throw RegistryError::SetDataFailed(ident);
}

int RegistryObjectStore::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    reg::Value value;
    if (!ReadValue(section, ident, value))
        return defaultValue;
    if (value.type == reg::ValueType::DWord)
        return static_cast<int>(value.dword);
    if (IsText(value))
        return IniFileService::ParseInteger(QString::fromStdU16String(value.text), defaultValue);
    return defaultValue;
}

void RegistryObjectStore::WriteInteger(const QString& section, const QString& ident, int value)
{
    reg::Value existing;
    if (ReadValue(section, ident, existing) && IsText(existing))
        WriteValue(section, ident, reg::Value::fromString(QString::number(value).toStdU16String()));
    else
        WriteValue(section, ident, reg::Value::fromDWord(static_cast<std::uint32_t>(value)));
}

double RegistryObjectStore::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    reg::Value value;
    if (!ReadValue(section, ident, value))
        return defaultValue;
    if (value.type == reg::ValueType::Binary && value.bytes.size() == sizeof(double)) {
        double number = 0;
        std::memcpy(&number, value.bytes.data(), sizeof number);
        return number;
    }
    if (IsText(value)) {
        try {
            return typedtext::TextToFloat(QString::fromStdU16String(value.text));
        } catch (const ConversionError&) {
        }
    }
    return defaultValue;
}

void RegistryObjectStore::WriteFloat(const QString& section, const QString& ident, double value)
{
    std::vector<std::uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    WriteValue(section, ident, reg::Value::fromBinary(std::move(bytes)));
}

QString RegistryObjectStore::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    reg::Value value;
    if (!ReadValue(section, ident, value))
        return defaultValue;
    if (!IsText(value))
        throw RegistryError::InvalidDataType(ident);
    return QString::fromStdU16String(value.text);
}

void RegistryObjectStore::WriteString(const QString& section, const QString& ident, const QString& value)
{
    WriteValue(section, ident, reg::Value::fromString(value.toStdU16String()));
}
