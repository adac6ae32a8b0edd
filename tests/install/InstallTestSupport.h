// Helpers for the tests that install the build into a folder of their own.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

// The outcome of a program run to its end.
struct RunResult {
    bool finished = false;
    int exitCode = -1;
    QString output;  // standard output and error, merged
};

inline RunResult RunToEnd(const QString& program, const QStringList& arguments, int deadlineMs = 300000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    RunResult result;
    result.finished = process.waitForFinished(deadlineMs) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Every file and folder below `root`, as paths relative to it, sorted; with
// `withStamps` each entry also carries its size and last change, so that a
// file rewritten with the same content still counts as changed.
inline QStringList TreeListing(const QString& root, bool withStamps = false)
{
    QStringList entries;
    const QDir base(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString entry = base.relativeFilePath(info.filePath());
        if (info.isDir())
            entry += QLatin1Char('/');
        if (withStamps)
            entry += QStringLiteral(" %1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
        entries.append(entry);
    }
    entries.sort();
    return entries;
}
