#include "util/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace apppaths {
namespace {

QString& TestFolder()
{
    static QString folder;
    return folder;
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool IsWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

}  // namespace

QString ProgramFolder()
{
    if (!TestFolder().isEmpty())
        return WithSlash(TestFolder());
    return WithSlash(QCoreApplication::applicationDirPath());
}

QString WritableFolder()
{
    const QString programFolder = ProgramFolder();
    if (IsWritableFolder(programFolder))
        return programFolder;
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/ombrel-wei");
    QDir().mkpath(configFolder);
    return WithSlash(configFolder);
}

void SetProgramFolderForTesting(const QString& folder)
{
    TestFolder() = folder;
}

}  // namespace apppaths
