// Writing a whole file so that it is replaced only once the new content is
// complete: a failed write leaves an existing file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to a temporary file beside `fileName` and renames it into
// place. Throws SystemError with the system's reason (e.g. "No space left on
// device"). Every write is checked: a buffered write that the disk takes only
// in part would otherwise pass as a whole.
void WriteFileAtomically(const QString& fileName, const QByteArray& bytes);

// Removes the temporary files that writes of `fileName` left behind when
// their process was killed mid-write: the files beside it named like the
// file plus "." and six letters of both cases, at least two of each, the
// name QSaveFile gives them where the file system has no unnamed temporary
// files (a suffix like ".backup" is taken for the user's own file and kept;
// the few leftovers with fewer letters of one case stay too). Call it only while holding the
// file's FileUpdateLock: every write of the file holds it, so no temporary
// file of that name can then belong to a write still under way. Files that
// cannot be removed stay; the next write tries again.
void RemoveLeftoverSaveFiles(const QString& fileName);
