#include "util/ProgramArguments.h"

#include <QCoreApplication>

namespace {

QStringList& RememberedArguments()
{
    static QStringList arguments;
    return arguments;
}

}  // namespace

void RememberProgramArguments(int argc, const char* const* argv)
{
    QStringList& arguments = RememberedArguments();
    arguments.clear();
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
}

QStringList ProgramArguments()
{
    const QStringList& arguments = RememberedArguments();
    return arguments.isEmpty() ? QCoreApplication::arguments() : arguments;
}
