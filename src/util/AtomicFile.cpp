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

namespace {

// QSaveFile draws its six letters from both cases at random; a name whose
// suffix has fewer than two of each is more likely a word the user chose
// (".backup", ".Backup") than a leftover, and is kept.
bool HasMixedCaseSuffix(const QString& name)
{
    int upper = 0;
    int lower = 0;
    for (const QChar c : QStringView(name).right(6)) {
        upper += c.isUpper() ? 1 : 0;
        lower += c.isLower() ? 1 : 0;
    }
    return upper >= 2 && lower >= 2;
}

}  // namespace

void RemoveLeftoverSaveFiles(const QString& fileName)
{
    const QFileInfo target(fileName);
    const QRegularExpression leftoverName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z]{6}")));
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (leftoverName.match(name).hasMatch() && HasMixedCaseSuffix(name))
            QFile::remove(folder.filePath(name));
    }
}
