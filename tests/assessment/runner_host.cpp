// Plays the program for the process runner's tests: runs the command line
// given as its one argument in a ProcessRunner and keeps its event loop
// turning until it is killed.
#include "assessment/ProcessRunner.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: runner_host \"<command line>\"\n");
        return 2;
    }
    ProcessRunner runner;
    runner.SetCommandLine(QString::fromLocal8Bit(argv[1]));
    try {
        runner.Run();
    } catch (const ProcessRunnerError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return QCoreApplication::exec();
}
