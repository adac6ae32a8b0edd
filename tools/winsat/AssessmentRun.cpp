#include "AssessmentRun.h"

#include "AssessmentFile.h"
#include "CpuAssessment.h"
#include "DesktopGraphicsAssessment.h"
#include "DiskAssessment.h"
#include "GamingGraphicsAssessment.h"
#include "MemoryAssessment.h"
#include "ScoreTables.h"
#include "SystemInfo.h"
#include "Throughput.h"
#include "ToolError.h"

#include "platform/platform.h"

#include <QDateTime>
#include <QString>

namespace winsat {
namespace {

std::string withoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string diskFolderOf(const Options& options)
{
    return withoutTrailingSlash(options.diskFolder.empty() ? dataStoreFolder() : options.diskFolder);
}

// Times one stage between its "Running" line and its "Run Time" line.
template <typename Stage>
auto timedStage(const Console& console, const std::string& running, Stage stage)
{
    console.running(running);
    const SteadyClock::time_point start = SteadyClock::now();
    auto result = stage();
    console.runTime(SteadyClock::now() - start);
    return result;
}

void printScores(const Console& console, const Subscores& scores, const GamingGraphicsFigures& gaming)
{
    const auto score = [](double value) { return formatNumber(value, 1); };
    console.line("> Processor score          " + score(scores.cpu));
    console.line("> Memory score             " + score(scores.memory));
    console.line("> Graphics score           " + score(scores.graphics));
    console.line("> Gaming graphics score    " + (gaming.assessed ? score(scores.gaming) : std::string("not assessed")));
    console.line("> Primary disk score       " + score(scores.disk));
    console.line("> Base score               " + score(scores.system));
}

AllFigures measureEverything(const Options& options, const RunProfile& profile, const Console& console)
{
    AllFigures figures;
    figures.desktop = timedStage(console, "Desktop Graphics Assessment", [&] {
        console.stage("Assessing Desktop Graphics Performance");
        return assessDesktopGraphics(profile, console);
    });
    console.running("3D Graphics Assessment");
    figures.gaming = assessGamingGraphics(profile, console);
    figures.cpu = assessCpu(profile, console);
    figures.memory = timedStage(console, "System memory performance assessment",
                                [&] { return assessMemory(profile, console); });
    figures.disk = assessDisk(diskFolderOf(options), profile, console);
    return figures;
}

}  // namespace

std::string dataStoreFolder()
{
    const std::string windows = withoutTrailingSlash(platform::toUtf8(platform::windowsDirectory()));
    if (windows.empty())
        throw ToolError(ExitCode::DataStoreNotWritable, "the folder of the data store is unknown (no home folder?)");
    return windows + "/Performance/WinSAT/DataStore";
}

void runFormalAssessment(const Options& options, const RunProfile& profile, const Console& console)
{
    const SteadyClock::time_point runStart = SteadyClock::now();
    AssessmentRecord record;
    record.started = QDateTime::currentDateTime();
    record.quickTestRun = profile.quickTestRun;
    record.commandLine = QStringLiteral("winsat formal");
    const QString store = QString::fromStdString(dataStoreFolder());

    console.line("Ombrel WEI System Assessment Tool for Linux");
    if (profile.quickTestRun)
        console.note("quick test run: short measurements for the program's tests, not a rating");
    prepareDataStore(store);
    record.system = timedStage(console, "Feature Enumeration ''", [] { return describeSystem(); });
    record.figures = measureEverything(options, profile, console);
    record.scores = computeSubscores(record.figures);
    record.durationSeconds = secondsBetween(runStart, SteadyClock::now());

    const QString name = assessmentFileName(record.started, isFirstAssessment(store));
    const QString path = writeAssessmentFile(store, name, encodeUtf16LittleEndian(assessmentXml(record)));
    testPausePoint("saved");
    printScores(console, record.scores, record.figures.gaming);
    console.line("> Assessment saved as " + path.toStdString());
    console.totalRunTime(SteadyClock::now() - runStart);
    finishAssessment();
}

void runSingleAssessment(const Options& options, const RunProfile& profile, const Console& console)
{
    const auto show = [&](const char* what, double score) {
        console.line(std::string("> ") + what + " " + formatNumber(score, 1));
    };
    const SteadyClock::time_point runStart = SteadyClock::now();
    switch (options.command) {
    case Command::Cpu: {
        const CpuFigures cpu = assessCpu(profile, console);
        AllFigures figures;
        figures.cpu = cpu;
        show("Processor score", computeSubscores(figures).cpu);
        break;
    }
    case Command::Memory: {
        AllFigures figures;
        figures.memory = timedStage(console, "System memory performance assessment",
                                    [&] { return assessMemory(profile, console); });
        show("Memory score", computeSubscores(figures).memory);
        break;
    }
    case Command::Disk: {
        AllFigures figures;
        figures.disk = assessDisk(diskFolderOf(options), profile, console);
        show("Primary disk score", computeSubscores(figures).disk);
        break;
    }
    case Command::DesktopGraphics: {
        AllFigures figures;
        figures.desktop = timedStage(console, "Desktop Graphics Assessment", [&] {
            console.stage("Assessing Desktop Graphics Performance");
            return assessDesktopGraphics(profile, console);
        });
        show("Graphics score", computeSubscores(figures).graphics);
        break;
    }
    case Command::GamingGraphics: {
        AllFigures figures;
        console.running("3D Graphics Assessment");
        figures.gaming = assessGamingGraphics(profile, console);
        if (!figures.gaming.assessed)
            throw ToolError(ExitCode::GraphicsUnavailable, "no 3D assessment: " + figures.gaming.unavailableReason);
        show("Gaming graphics score", computeSubscores(figures).gaming);
        break;
    }
    default:
        break;
    }
    console.totalRunTime(SteadyClock::now() - runStart);
}

}  // namespace winsat
