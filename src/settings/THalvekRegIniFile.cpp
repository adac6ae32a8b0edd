#include "settings/THalvekRegIniFile.h"

#include "settings/IniFileService.h"
#include "settings/RegistryError.h"

namespace reg = platform::registry;

namespace {

std::u16string Native(const QString& text)
{
    return text.toStdU16String();
}

QString FromNative(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

QStringList FromNativeList(const std::vector<std::u16string>& names)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(names.size()));
    for (const std::u16string& name : names)
        list.append(FromNative(name));
    return list;
}

bool IsText(const reg::Value& value)
{
    return value.type == reg::ValueType::String || value.type == reg::ValueType::ExpandString;
}

}  // namespace

THalvekRegIniFile::THalvekRegIniFile(reg::RootKey key, bool readOnly, const QString& fileName, const QString& remoteComputer)
    : fileName_(fileName), readOnly_(readOnly)
{
    Q_UNUSED(remoteComputer);
    if (readOnly)
        key_.open(key, Native(fileName), reg::Access::Read, false);
    else if (!key_.open(key, Native(fileName), reg::Access::ReadWrite, true))
        throw RegistryError::CreateKeyFailed(fileName);
}

bool THalvekRegIniFile::OpenSectionForReading(const QString& section, reg::Key& sectionKey) const
{
    if (!key_.isOpen())
        return false;
    return key_.openSubkey(Native(section), reg::Access::Read, false, sectionKey);
}

void THalvekRegIniFile::OpenSectionForWriting(const QString& section, reg::Key& sectionKey) const
{
    if (readOnly_ || !key_.isOpen() || !key_.openSubkey(Native(section), reg::Access::ReadWrite, true, sectionKey))
        throw RegistryError::CreateKeyFailed(section);
}

QString THalvekRegIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    reg::Key sectionKey;
    reg::Value value;
    if (!OpenSectionForReading(section, sectionKey) || !sectionKey.readValue(Native(ident), value))
        return defaultValue;
    if (!IsText(value))
        throw RegistryError::InvalidDataType(ident);
    return FromNative(value.text);
}

int THalvekRegIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    reg::Key sectionKey;
    reg::Value value;
    if (!OpenSectionForReading(section, sectionKey) || !sectionKey.readValue(Native(ident), value))
        return defaultValue;
    if (value.type == reg::ValueType::DWord)
        return static_cast<int>(value.dword);
    if (IsText(value))
        return IniFileService::ParseInteger(FromNative(value.text), defaultValue);
    return defaultValue;
}

bool THalvekRegIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void THalvekRegIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    reg::Key sectionKey;
    OpenSectionForWriting(section, sectionKey);
    if (!sectionKey.writeValue(Native(ident), reg::Value::fromString(Native(value))))
        throw RegistryError::SetDataFailed(ident);
}

void THalvekRegIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void THalvekRegIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList THalvekRegIniFile::ReadSection(const QString& section) const
{
    reg::Key sectionKey;
    if (!OpenSectionForReading(section, sectionKey))
        return {};
    return FromNativeList(sectionKey.valueNames());
}

QStringList THalvekRegIniFile::ReadSections() const
{
    return key_.isOpen() ? FromNativeList(key_.subkeyNames()) : QStringList();
}

QStringList THalvekRegIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    const QStringList names = ReadSection(section);
    for (const QString& name : names)
        lines.append(name + QLatin1Char('=') + ReadString(section, name, QString()));
    return lines;
}

void THalvekRegIniFile::DeleteKey(const QString& section, const QString& ident)
{
    reg::Key sectionKey;
    if (!readOnly_ && key_.isOpen() && key_.openSubkey(Native(section), reg::Access::ReadWrite, false, sectionKey))
        sectionKey.deleteValue(Native(ident));
}

void THalvekRegIniFile::EraseSection(const QString& section)
{
    if (readOnly_ || !key_.isOpen())
        return;
    if (!section.isEmpty()) {
        key_.deleteSubkeyTree(Native(section));
        return;
    }
    for (const std::u16string& name : key_.valueNames())
        key_.deleteValue(name);
}

void THalvekRegIniFile::ReplaceSection(const QString& section, const QList<std::pair<QString, QString>>& entries)
{
    EraseSection(section);
    for (const auto& [ident, value] : entries)
        WriteString(section, ident, value);
}
