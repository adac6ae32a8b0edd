// Loads a whole XML file as a DOM document, for tests that look at more of an
// assessment file than the program itself reads.
#pragma once

#include <QDomDocument>
#include <QFile>
#include <QTest>

inline QDomDocument XmlFileDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot open %1").arg(path)), __FILE__, __LINE__);
        return {};
    }
    QDomDocument document;
    if (!document.setContent(&file))
        QTest::qFail(qPrintable(QStringLiteral("%1 is not well-formed").arg(path)), __FILE__, __LINE__);
    return document;
}
