#include "util/FileUpdateLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QRandomGenerator>
#include <QThread>

namespace {

// QLockFile's own wait doubles its pause after every try, up to seconds; a
// writer that finds the lock taken could then sleep through every short gap
// between another process's changes. Short, slightly random pauses give it a
// fair chance.
constexpr int MinimumPauseMilliseconds = 2;
constexpr int MaximumPauseMilliseconds = 12;

void PauseBeforeNextTry()
{
    QThread::msleep(static_cast<unsigned long>(
        QRandomGenerator::global()->bounded(MinimumPauseMilliseconds, MaximumPauseMilliseconds + 1)));
}

}  // namespace

FileUpdateLock::FileUpdateLock(const QString& filePath) : lockPath_(LockFilePath(filePath)), lockFile_(lockPath_)
{
    lockFile_.setStaleLockTime(StaleAfter);
}

FileUpdateLock::~FileUpdateLock() = default;  // QLockFile unlocks and removes its file

QString FileUpdateLock::LockFilePath(const QString& filePath)
{
    return QDir::fromNativeSeparators(filePath) + QStringLiteral(".lock");
}

bool FileUpdateLock::Acquire()
{
    const QDeadlineTimer deadline(WaitLimit);
    for (;;) {
        // tryLock(0) also takes over a stale lock file.
        if (lockFile_.tryLock(0)) {
            error_.clear();
            return true;
        }
        if (lockFile_.error() != QLockFile::LockFailedError || deadline.hasExpired()) {
            error_ = DescribeFailure();
            return false;
        }
        PauseBeforeNextTry();
    }
}

QString FileUpdateLock::DescribeFailure() const
{
    const QString lockName = QDir::toNativeSeparators(lockPath_);
    switch (lockFile_.error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString hostName;
        QString appName;
        const QString holder = lockFile_.getLockInfo(&pid, &hostName, &appName)
                                   ? QStringLiteral(" (process %1 on %2)").arg(pid).arg(hostName)
                                   : QString();
        return QStringLiteral("another process%1 has been changing the file for longer than %2 seconds; "
                              "its lock file is %3")
            .arg(holder)
            .arg(WaitLimit.count() / 1000)
            .arg(lockName);
    }
    case QLockFile::PermissionError:
        return QStringLiteral("no permission to create the lock file %1").arg(lockName);
    default:
        return QStringLiteral("cannot create the lock file %1").arg(lockName);
    }
}
