#include "util/AtomicFile.h"

#include "util/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

void RemoveLeftoverSaveFiles(const QString& fileName)
{
    const QFileInfo target(fileName);
    const QRegularExpression leftoverName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z]{6}")));
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (leftoverName.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}
