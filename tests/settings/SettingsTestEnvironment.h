// A private world for settings tests: the Windows folder, the system folder
// and the registry database all inside one temporary folder.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SettingsTestEnvironment {
public:
    SettingsTestEnvironment()
    {
        QVERIFY(folder_.isValid());
        qputenv("OMBREL_WINDOWS_DIR", folder_.filePath(QStringLiteral("windows")).toUtf8());
        qputenv("OMBREL_SYSTEM_DIR", folder_.filePath(QStringLiteral("system")).toUtf8());
        qputenv("OMBREL_REGISTRY_DB", folder_.filePath(QStringLiteral("registry.db")).toUtf8());
    }

    ~SettingsTestEnvironment()
    {
        qunsetenv("OMBREL_WINDOWS_DIR");
        qunsetenv("OMBREL_SYSTEM_DIR");
        qunsetenv("OMBREL_REGISTRY_DB");
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Write(const QString& name, const QByteArray& content) const
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private:
    QTemporaryDir folder_;
};
