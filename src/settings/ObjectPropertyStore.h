// The store behind the object-property walk: integers, floating-point
// numbers and strings in named sections, in a store's own forms.
#pragma once

#include <QString>

class ObjectPropertyStore {
public:
    virtual ~ObjectPropertyStore() = default;

    virtual int ReadInteger(const QString& section, const QString& ident, int defaultValue) const = 0;
    virtual void WriteInteger(const QString& section, const QString& ident, int value) = 0;
    // Falls back to the default on a stored text that is not a number.
    virtual double ReadFloat(const QString& section, const QString& ident, double defaultValue) const = 0;
    virtual void WriteFloat(const QString& section, const QString& ident, double value) = 0;
    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const = 0;
    virtual void WriteString(const QString& section, const QString& ident, const QString& value) = 0;
};
