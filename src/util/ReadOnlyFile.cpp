#include "util/ReadOnlyFile.h"

#include <QFileInfo>

bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && info.isFile() && !(info.permissions() & anyWrite);
}
