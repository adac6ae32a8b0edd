#include "util/AtomicFile.h"

#include "util/SystemError.h"

#include <QSaveFile>

void WriteFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw SystemError(file.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        // A short write is followed by another, which reports the reason.
        const qint64 done = file.write(bytes.constData() + written, bytes.size() - written);
        if (done <= 0)
            throw SystemError(file.errorString());
        written += done;
    }
    if (!file.commit())
        throw SystemError(file.errorString());
}
