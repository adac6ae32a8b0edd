#include "util/PropertyAccess.h"

#include <QMetaObject>
#include <QObject>

namespace propertyaccess {
namespace {

std::optional<QByteArray> FindDynamicProperty(const QObject* object, const QString& name)
{
    const QList<QByteArray> names = object->dynamicPropertyNames();
    for (const QByteArray& dynamicName : names) {
        if (QString::fromLatin1(dynamicName).compare(name, Qt::CaseInsensitive) == 0)
            return dynamicName;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QMetaProperty> FindProperty(const QObject* object, const QString& name)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (QString::fromLatin1(property.name()).compare(name, Qt::CaseInsensitive) == 0)
            return property;
    }
    return std::nullopt;
}

bool HasProperty(const QObject* object, const QString& name)
{
    return FindProperty(object, name).has_value() || FindDynamicProperty(object, name).has_value();
}

QVariant Read(const QObject* object, const QString& name)
{
    if (const auto property = FindProperty(object, name))
        return property->read(object);
    if (const auto dynamicName = FindDynamicProperty(object, name))
        return object->property(dynamicName->constData());
    return {};
}

bool Write(QObject* object, const QString& name, const QVariant& value)
{
    if (const auto property = FindProperty(object, name))
        return property->isWritable() && property->write(object, value);
    if (const auto dynamicName = FindDynamicProperty(object, name)) {
        object->setProperty(dynamicName->constData(), value);
        return true;
    }
    return false;
}

QList<QObject*> NamedComponents(const QObject* form)
{
    QList<QObject*> components;
    const QList<QObject*> children = form->findChildren<QObject*>();
    for (QObject* child : children) {
        const QString name = child->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            components.append(child);
    }
    return components;
}

}  // namespace propertyaccess
