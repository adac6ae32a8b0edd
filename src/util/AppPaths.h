// Where the program finds its own files and where it keeps the files it writes.
#pragma once

#include <QString>

namespace apppaths {

// The folder of the executable, with a trailing "/". Language files and the
// score-sheet template lie here.
QString ProgramFolder();

// The folder for the settings file and the diagnostic log, with a trailing "/":
// the program's folder when it can be written to (a copy unpacked by the user),
// else $XDG_CONFIG_HOME/ombrel-wei/ (an installed copy). Created when missing.
QString WritableFolder();

// Tests point both folders at a folder of their own. An empty text restores
// the real folders.
void SetProgramFolderForTesting(const QString& folder);

}  // namespace apppaths
