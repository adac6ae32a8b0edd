// winsat: the assessment tool of Ombrel WEI for Linux. It measures this
// machine's processor, memory, graphics and disk, and `winsat formal` leaves a
// formal assessment in the data store, where the program reads its scores.
#include "AssessmentRun.h"
#include "Cancellation.h"
#include "CommandLine.h"
#include "Console.h"
#include "ExitCode.h"
#include "RunProfile.h"
#include "ToolError.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

using namespace winsat;

namespace {

// Qt's remarks about the offscreen platform (no runtime folder, no session)
// say nothing about the assessment; only its failures reach the console.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "winsat: %s\n", message.toLocal8Bit().constData());
}

int fail(ExitCode code, const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "winsat: %s\n", message.c_str());
    return toInt(code);
}

bool drawsDesktop(Command command)
{
    return command == Command::Formal || command == Command::DesktopGraphics;
}

}  // namespace

int main(int argc, char* argv[])
{
    cancellation::install();
    std::string error;
    const std::optional<Options> options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options)
        return fail(ExitCode::Usage, error + " (winsat --help lists the commands)");
    if (options->command == Command::Help) {
        std::fputs(helpText().c_str(), stdout);
        return toInt(ExitCode::Success);
    }
    if (options->command == Command::Version) {
        std::puts("winsat " OMBREL_VERSION);
        return toInt(ExitCode::Success);
    }

    // The desktop is drawn into memory: no display is needed, whatever the
    // session has.
    std::unique_ptr<QGuiApplication> application;
    if (drawsDesktop(options->command)) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler(quietQtMessages);
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    const Console console(options->verbose);
    const RunProfile profile = profileFromEnvironment();
    try {
        if (options->command == Command::Formal)
            runFormalAssessment(*options, profile, console);
        else
            runSingleAssessment(*options, profile, console);
    } catch (const ToolError& failure) {
        return fail(failure.code(), failure.what());
    } catch (const std::exception& failure) {
        return fail(ExitCode::Failure, failure.what());
    }
    return toInt(ExitCode::Success);
}
