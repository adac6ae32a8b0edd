// sheet_startup: what a user waits for, against what a minimal program of our
// own needs for the same.
//
//   sheet_startup [pairs]     (run from the build; uses bin/OmbrelWEI.dll and
//                              bin/Languages; default 9 pairs)
//
// 1. Cold start: a new process of the program's main window until its score
//    sheet shows the scores of a one-file data store, against a new process
//    of a bare browser view of the same size showing the same filled sheet.
//    The two run interleaved; the medians and their ratio are printed.
// 2. The language switch (English to Deutsch) until the sheet is shown again,
//    against the fixed waits it holds.
// 3. From the progress dialog's Close (after a stand-in tool's run) to the
//    new scores on the sheet, against the fixed waits on that road.
//
// Each measurement runs in a child process of this program (--child <kind>).
#include "app/TWEI_Form.h"
#include "assessment/ProcessRunner.h"
#include "assessment/TWEI_progress.h"
#include "scores/DataStoreReader.h"
#include "scores/ScoreSheet.h"
#include "scores/WeiData.h"
#include "sharing/TWeiChart_form.h"
#include "util/AppPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QSize SheetSize(617, 210);
// The fixed waits on each road: the language switch waits 350 ms (in 100 ms
// slices: 400 ms) and reads the scores with a 50 ms pause; after the dialog's
// Close come its 150 ms pause, 100 ms before Timer2 is armed, Timer2's
// 500 ms and the 50 ms pause of reading the scores.
constexpr double LanguageSwitchFixedWaits = 400 + 50;
constexpr double CloseToScoresFixedWaits = 150 + 100 + 500 + 50;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Calls `done` once the view has loaded a document other than about:blank.
void OnDocument(QWebEngineView* view, std::function<void()> done)
{
    QObject::connect(view, &QWebEngineView::loadFinished, view, [view, done](bool) {
        if (view->url().scheme() != QLatin1String("about"))
            done();
    });
}

void Report(const char* what, double milliseconds)
{
    std::printf("%s %.1f\n", what, milliseconds);
    std::fflush(stdout);
}

// --- children -------------------------------------------------------------

int ChildWindow()
{
    TWEI_Form window;
    OnDocument(window.WEI_stats, [] {
        Report("shown", 0);
        QCoreApplication::exit(0);
    });
    window.show();
    return QCoreApplication::exec();
}

int ChildMinimal(const QString& folder)
{
    QFile page(folder + QStringLiteral("/sheet.html"));
    if (!page.open(QIODevice::ReadOnly))
        return 1;
    QWebEngineView view;
    view.resize(SheetSize);
    OnDocument(&view, [] {
        Report("shown", 0);
        QCoreApplication::exit(0);
    });
    view.show();
    view.setHtml(QString::fromUtf8(page.readAll()));
    return QCoreApplication::exec();
}

int ChildLanguageSwitch()
{
    TWEI_Form window;
    QElapsedTimer clock;
    bool switched = false;
    OnDocument(window.WEI_stats, [&] {
        if (switched) {
            Report("language", double(clock.nsecsElapsed()) / 1e6);
            QCoreApplication::exit(0);
            return;
        }
        // The first sheet is there: switch the language as the user does.
        QTimer::singleShot(200, [&] {
            const int german = window.lang_combo->findText(QStringLiteral("Deutsch"));
            window.lang_combo->setCurrentIndex(german);
            switched = true;
            clock.start();
            emit window.lang_combo->activated(german);
        });
    });
    window.show();
    return QCoreApplication::exec();
}

int ChildCloseToScores()
{
    TWEI_Form window;
    QElapsedTimer clock;
    bool closed = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (WeiChart_form && WeiChart_form->isVisible())
            WeiChart_form->close();
        // The tool has ended and the dialog shows its full, still bar.
        if (!closed && WEI_progress && !WEI_progress->JvCreateProcess1->IsRunning()
            && WEI_progress->ProgressBar2->isVisible()) {
            closed = true;
            clock.start();
            WEI_progress->Button1->click();
        }
    });
    watcher.start(5);
    OnDocument(window.WEI_stats, [&] {
        if (closed && wei_scores.SystemScoreS == QLatin1String("6.8")) {
            Report("close", double(clock.nsecsElapsed()) / 1e6);
            QCoreApplication::exit(0);
        }
    });
    window.show();
    window.Timer1->start();
    return QCoreApplication::exec();
}

// --- parent ----------------------------------------------------------------

// Runs a child and returns what it reports: for "shown" the time from the
// start of the process to the line, else the figure the child measured. A
// child that reports nothing gives no figure, and the benchmark stops: a
// missing figure must not pass for a measurement.
std::optional<double> RunChild(const QString& kind, const QString& folder)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMBREL_WINDOWS_DIR"), folder);
    environment.insert(QStringLiteral("OMBREL_SYSTEM_DIR"), folder + QStringLiteral("/system"));
    environment.insert(QStringLiteral("OMBREL_WINDOWS_VERSION"), QStringLiteral("10.0.19045"));
    environment.insert(QStringLiteral("STANDIN_PAUSE"), QStringLiteral("0.01"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind, folder});
    QByteArray line;
    while (!line.endsWith('\n') && child.waitForReadyRead(60000))
        line += child.readLine();
    const double sinceStart = double(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(30000);
    const QList<QByteArray> parts = line.trimmed().split(' ');
    bool isNumber = false;
    const double figure = parts.size() == 2 ? parts[1].toDouble(&isNumber) : 0.0;
    if (!isNumber || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr,
                     "sheet_startup: the %s run reported no time (exit code %d); its output is above.\n"
                     "Running as root, the browser engine needs QTWEBENGINE_DISABLE_SANDBOX=1.\n",
                     qPrintable(kind), child.exitCode());
        return std::nullopt;
    }
    return parts[0] == "shown" ? sinceStart : figure;
}

bool Copy(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The program folder and data store of every child: the template, two
// languages, one assessment, the stand-in tool, and the filled sheet for the
// minimal program.
bool Prepare(const QString& folder)
{
    const QString store = folder + QStringLiteral("/Performance/WinSAT/DataStore");
    if (!QDir().mkpath(store) || !QDir().mkpath(folder + QStringLiteral("/Languages"))
        || !QDir().mkpath(folder + QStringLiteral("/system")))
        return false;
    const QString run = QStringLiteral(OMBREL_RUN_DIR);
    const QString fixtures = QStringLiteral(OMBREL_FIXTURES_DIR);
    const QString standIn = folder + QStringLiteral("/system/winsat");
    if (!Copy(run + QStringLiteral("/OmbrelWEI.dll"), folder + QStringLiteral("/OmbrelWEI.dll"))
        || !Copy(run + QStringLiteral("/Languages/English.lng"), folder + QStringLiteral("/Languages/English.lng"))
        || !Copy(run + QStringLiteral("/Languages/Deutsch.lng"), folder + QStringLiteral("/Languages/Deutsch.lng"))
        || !Copy(fixtures + QStringLiteral("/datastore/win11_formal_utf8.xml"),
                 store + QStringLiteral("/2024-03-09 Formal.Assessment (Recent).WinSAT.xml"))
        || !Copy(fixtures + QStringLiteral("/winsat/winsat_formal.sh"), standIn))
        return false;
    QFile::setPermissions(standIn, QFile::permissions(standIn) | QFileDevice::ExeOwner);

    apppaths::SetProgramFolderForTesting(folder);
    wei_data scores;
    datastore::ReadScores(datastore::LoadAssessmentFile(store + QStringLiteral("/2024-03-09 Formal.Assessment (Recent).WinSAT.xml")),
                          scores);
    datastore::FormatDisplayTexts(scores);
    QFile page(folder + QStringLiteral("/sheet.html"));
    return page.open(QIODevice::WriteOnly)
           && page.write(scoresheet::FillScores(scoresheet::ReadTemplateLine2(nullptr), scores).toUtf8()) > 0;
}

// The language switch saves the language; every child starts in English.
void ResetSettings(const QString& folder)
{
    QFile::remove(folder + QStringLiteral("/OmbrelWEI.xml"));
}

void ResetDataStore(const QString& folder)
{
    // The stand-in tool adds an assessment; the next run starts from one.
    QDir store(folder + QStringLiteral("/Performance/WinSAT/DataStore"));
    for (const QString& name : store.entryList({QStringLiteral("2099*")}, QDir::Files))
        store.remove(name);
}

int Parent(int pairs)
{
    QTemporaryDir folder;
    if (!folder.isValid() || !Prepare(folder.path())) {
        std::fprintf(stderr, "sheet_startup: build the program first (bin/OmbrelWEI.dll, bin/Languages)\n");
        return 1;
    }
    if (!RunChild(QStringLiteral("minimal"), folder.path()))  // warms the disk cache
        return 1;
    std::vector<double> program, minimal;
    for (int pair = 0; pair < pairs; ++pair) {
        // Interleaved, and the order alternates, so drift hits both alike.
        const bool programFirst = pair % 2 == 0;
        for (const bool ours : {programFirst, !programFirst}) {
            const auto shown = RunChild(ours ? QStringLiteral("window") : QStringLiteral("minimal"), folder.path());
            if (!shown)
                return 1;
            (ours ? program : minimal).push_back(*shown);
        }
    }
    const double ours = Median(program), bare = Median(minimal);
    std::printf("cold start to the filled sheet, median of %d:\n", pairs);
    std::printf("  program:          %8.1f ms\n", ours);
    std::printf("  minimal program:  %8.1f ms\n", bare);
    std::printf("  ratio:            %8.2f\n", ours / bare);

    std::vector<double> language, close;
    for (int run = 0; run < std::max(3, pairs / 2); ++run) {
        const auto switched = RunChild(QStringLiteral("language"), folder.path());
        ResetSettings(folder.path());
        ResetDataStore(folder.path());
        const auto rescored = RunChild(QStringLiteral("close"), folder.path());
        if (!switched || !rescored)
            return 1;
        language.push_back(*switched);
        close.push_back(*rescored);
    }
    ResetDataStore(folder.path());
    std::printf("language switch to the sheet:     %8.1f ms (fixed waits %.0f ms)\n", Median(language),
                LanguageSwitchFixedWaits);
    std::printf("dialog's Close to the new scores: %8.1f ms (fixed waits %.0f ms)\n", Median(close),
                CloseToScoresFixedWaits);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--child")) {
        const QString kind = arguments[2], folder = arguments[3];
        apppaths::SetProgramFolderForTesting(folder);
        if (kind == QLatin1String("window"))
            return ChildWindow();
        if (kind == QLatin1String("minimal"))
            return ChildMinimal(folder);
        if (kind == QLatin1String("language"))
            return ChildLanguageSwitch();
        if (kind == QLatin1String("close"))
            return ChildCloseToScores();
        return 2;
    }
    return Parent(arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 9);
}
