// Failures the settings component reports by exception.
#pragma once

#include <QString>
#include <stdexcept>

// A settings file could not be written (missing folder, read-only file, the
// path is a folder, another process holds the file's lock, ...). The text is
// "Unable to write to %s" with the file name in place of %s; reason() tells
// why, when it is known.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& fileName, const QString& reason = QString())
        : std::runtime_error(QStringLiteral("Unable to write to %1").arg(fileName).toStdString()),
          fileName_(fileName),
          reason_(reason)
    {
    }

    QString fileName() const { return fileName_; }
    QString reason() const { return reason_; }

private:
    QString fileName_;
    QString reason_;
};
