// Checks on the processes that the stand-in tools start: the process ids they
// write down, whether a process has ended, and clean-up of any left behind.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cerrno>
#include <csignal>

#include <sys/types.h>

// True when the process has ended: it no longer exists, or it is a zombie
// (an orphan waits as one until its new parent reaps it, which a container's
// first process may never do).
inline bool ProcessIsGone(qint64 pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return errno == ESRCH;
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = status.readAll();
    const qsizetype nameEnd = fields.lastIndexOf(')');
    return nameEnd >= 0 && fields.mid(nameEnd + 2, 1) == "Z";
}

// The process ids of the first line of `text`, separated by blanks; empty
// until the line is complete.
inline QList<qint64> ProcessIdsOf(const QByteArray& text)
{
    const qsizetype lineEnd = text.indexOf('\n');
    if (lineEnd < 0)
        return {};
    QList<qint64> ids;
    for (const QByteArray& field : text.left(lineEnd).split(' ')) {
        bool isNumber = false;
        const qint64 id = field.toLongLong(&isNumber);
        if (isNumber && id > 0)
            ids.append(id);
    }
    return ids;
}

inline QList<qint64> ProcessIdsInFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? ProcessIdsOf(file.readAll()) : QList<qint64>{};
}

// Kills the processes a test recorded that are still there when it ends, so
// that a failing test leaves nothing behind.
class LeftoverKiller {
public:
    ~LeftoverKiller()
    {
        for (const qint64 pid : ids) {
            if (!ProcessIsGone(pid))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
    QList<qint64> ids;
};
