// The product's fixed facts: names, version and the identifier that the update
// service knows it by.
#pragma once

#include <QString>

namespace product {

inline const QString Name = QStringLiteral("Ombrel Win Experience Index");
inline const QString ShortName = QStringLiteral("Ombrel WEI");
inline const QString ProductVersion = QStringLiteral("7.22.06");
inline const QString Identifier = QStringLiteral("tarnix");

// The application title: the caption of message boxes and the task bar.
inline QString ApplicationTitle()
{
    return Name + QStringLiteral(" - version ") + ProductVersion;
}

}  // namespace product
