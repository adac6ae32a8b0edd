// Reading and setting the named properties of a component at run time, with
// names matched without regard to case, as captions and fonts are addressed.
#pragma once

#include <QList>
#include <QMetaProperty>
#include <QString>
#include <optional>

class QObject;

namespace propertyaccess {

// The declared property of that name (any case), if the object has one.
std::optional<QMetaProperty> FindProperty(const QObject* object, const QString& name);

// True when the object has a property of that name (declared or dynamic).
bool HasProperty(const QObject* object, const QString& name);

// Reads a property by name; an invalid QVariant when there is none.
QVariant Read(const QObject* object, const QString& name);

// Sets a property by name; false when there is none or it refuses the value.
bool Write(QObject* object, const QString& name, const QVariant& value);

// The named components that a form owns, nested ones and menu items
// included, in the order they were created; Qt's own helper objects carry no
// name or a "qt_" name and are left out, and so is the form itself.
QList<QObject*> NamedComponents(const QObject* form);

}  // namespace propertyaccess
