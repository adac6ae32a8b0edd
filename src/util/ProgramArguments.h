// The command line as the program was started with it. QApplication takes the
// options it handles itself (-reverse, -style, -platform, ...) out of the list
// that QCoreApplication::arguments() gives, which would move a later argument
// into first place: "OmbrelWEI -reverse /run" must not read as "/run".
#pragma once

#include <QStringList>

// Keeps a copy of the arguments; call it before QApplication is created.
void RememberProgramArguments(int argc, const char* const* argv);

// The remembered arguments, the program's own name first; where none were
// remembered (tests), QCoreApplication::arguments().
QStringList ProgramArguments();
