// Object properties in an INI file: every value as text, floating-point
// numbers in the user's locale.
#pragma once

#include "settings/IniFileService.h"
#include "settings/ObjectPropertyStore.h"

class IniObjectStore : public ObjectPropertyStore {
public:
    explicit IniObjectStore(const QString& fileName);

    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const override;
    void WriteInteger(const QString& section, const QString& ident, int value) override;
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const override;
    void WriteFloat(const QString& section, const QString& ident, double value) override;
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;

private:
    IniFileService ini_;
};
