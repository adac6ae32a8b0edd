// Whether a file is marked read-only. On Windows that is the read-only
// attribute; elsewhere a file without any write permission. The program
// honours the mark even where the system would let it write (the superuser
// may write any file), as the user marked the file to keep it as it is.
#pragma once

#include <QString>

// True for an existing regular file without any write permission.
bool IsReadOnlyFile(const QString& path);
