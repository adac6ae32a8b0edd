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
