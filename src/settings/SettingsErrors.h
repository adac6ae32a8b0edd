// Failures the settings component reports by exception.
#pragma once

#include <QString>
#include <stdexcept>

// A settings file could not be written (missing folder, read-only file, the
// path is a folder, ...). The text is "Unable to write to %s" with the file
// name in place of %s.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& fileName)
        : std::runtime_error(QStringLiteral("Unable to write to %1").arg(fileName).toStdString()), fileName_(fileName)
    {
    }

    QString fileName() const { return fileName_; }

private:
    QString fileName_;
};
