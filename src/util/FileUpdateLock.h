// The lock that makes a read-modify-write of a shared file exclusive across
// processes: two copies of the program that change the same settings file at
// once would otherwise each save the file they read, and one change would be
// lost.
//
// The lock is a lock file "<file>.lock" beside the file (QLockFile), created
// when the lock is taken and removed when it is released. A lock file left by
// a process that was killed is recognised as stale (its process is gone, or
// it is older than StaleAfter) and taken over. Readers need no lock: the file
// is only ever replaced whole (see AtomicFile), so a read sees the old or the
// new file.
#pragma once

#include <QLockFile>
#include <QString>

#include <chrono>

class FileUpdateLock {
public:
    // How long Acquire() waits for another process to finish its change; a
    // change takes milliseconds, so a lock held longer is wedged.
    static constexpr std::chrono::milliseconds WaitLimit{5000};
    // A lock file this old counts as left behind even when a process of its
    // number still runs (the number may have been reused).
    static constexpr std::chrono::milliseconds StaleAfter{30000};

    explicit FileUpdateLock(const QString& filePath);
    ~FileUpdateLock();  // releases the lock if held
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

    // Takes the lock, waiting at most WaitLimit. False when it cannot be had;
    // ErrorString() then says why.
    bool Acquire();
    QString ErrorString() const { return error_; }

    static QString LockFilePath(const QString& filePath);

private:
    QString DescribeFailure() const;

    QString lockPath_;
    QLockFile lockFile_;
    QString error_;
};
