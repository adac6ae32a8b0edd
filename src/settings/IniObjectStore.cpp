#include "settings/IniObjectStore.h"

#include "settings/ConversionError.h"
#include "settings/TypedTextForms.h"

IniObjectStore::IniObjectStore(const QString& fileName) : ini_(fileName) {}

int IniObjectStore::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    return ini_.ReadInteger(section, ident, defaultValue);
}

void IniObjectStore::WriteInteger(const QString& section, const QString& ident, int value)
{
    ini_.WriteInteger(section, ident, value);
}

double IniObjectStore::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    const QString text = ini_.ReadString(section, ident, QString());
    if (text.isEmpty())
        return defaultValue;
    try {
        return typedtext::TextToFloat(text);
    } catch (const ConversionError&) {
        return defaultValue;
    }
}

void IniObjectStore::WriteFloat(const QString& section, const QString& ident, double value)
{
    ini_.WriteString(section, ident, typedtext::FloatToText(value));
}

QString IniObjectStore::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return ini_.ReadString(section, ident, defaultValue);
}

void IniObjectStore::WriteString(const QString& section, const QString& ident, const QString& value)
{
    ini_.WriteString(section, ident, value);
}
