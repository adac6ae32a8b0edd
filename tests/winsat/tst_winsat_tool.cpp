// The assessment tool as the program meets it: a process whose console lines
// drive the progress dialog, that leaves one formal assessment in the data
// store, and that stops cleanly when it is cancelled or cannot do its work.
// Runs the real tool in its quick test profile.
#include "assessment/MarqueeProgressBar.h"
#include "assessment/ProcessRunner.h"
#include "assessment/TWEI_progress.h"
#include "scores/DataStoreReader.h"
#include "support/XmlFileDocument.h"
#include "util/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString Tool = QStringLiteral(OMBREL_RUN_DIR "/winsat");

QString Translated(const QString& text)
{
    return QStringLiteral("T:") + text;
}

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString output;
    QString errors;
};

}  // namespace

class TestWinsatTool : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        qputenv("OMBREL_WINDOWS_DIR", folder_->path().toUtf8());
        qputenv("OMBREL_WINSAT_TEST_QUICK", "1");
    }

    // The dialog runs the tool as the rating does, and its console lines move
    // the stage line and the bar through every stage to the end.
    void theProgressDialogFollowsARealRunToItsEnd()
    {
        apppaths::SetProgramFolderForTesting(folder_->path());
        qputenv("OMBREL_SYSTEM_DIR", OMBREL_RUN_DIR);
        QPushButton rating;
        TWEI_progress dialog(nullptr, Translated, &rating);
        dialog.RunWINSAT();
        dialog.show();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.JvCreateProcess1->IsRunning(), 60000);
        QCOMPARE(dialog.Label1->text(), QStringLiteral("T:Assessment Complete"));
        QCOMPARE(dialog.ProgressBar1->Position(), 100);
        const QStringList lines = dialog.memo1->toPlainText().split(QLatin1Char('\n'));
        QVERIFY2(lines.last().startsWith(QStringLiteral("> Total Run Time ")), qPrintable(lines.last()));

        // The same lines one by one: the bar only rises, and each stage shows.
        TWEI_progress replay(nullptr, Translated, nullptr);
        QStringList stages;
        int position = 0;
        for (const QString& line : lines) {
            replay.JvCreateProcess1Read(line, true);
            QVERIFY2(replay.ProgressBar1->Position() >= position, qPrintable(line));
            position = replay.ProgressBar1->Position();
            if (!stages.contains(replay.Label1->text()))
                stages.append(replay.Label1->text());
        }
        const QStringList expected{QStringLiteral("Assessing Desktop Graphics Performance"),
                                   QStringLiteral("T:Assessing CPU Performance"),
                                   QStringLiteral("T:Assessing Memory Performance"),
                                   QStringLiteral("T:Assessing Disk Performance"),
                                   QStringLiteral("T:Assessment Complete")};
        for (const QString& stage : expected)
            QVERIFY2(stages.contains(stage), qPrintable(stages.join(QLatin1Char('|'))));
        QVERIFY(stages.indexOf(expected[1]) < stages.indexOf(expected[2]));
        QVERIFY(stages.indexOf(expected[2]) < stages.indexOf(expected[3]));

        // One formal assessment, which the program reads as the newest.
        const QString store = datastore::DataStoreFolder();
        const QString newest = datastore::FindNewestFile(store, datastore::FormalAssessmentPattern);
        QVERIFY(newest.endsWith(QStringLiteral("Formal.Assessment (Initial).WinSAT.xml")));
        QCOMPARE(QDir(store).entryList(QDir::Files | QDir::Hidden), QStringList{newest});
        wei_data scores;
        datastore::ReadScores(datastore::LoadAssessmentFile(store + newest), scores);
        QVERIFY(scores.SystemScore >= 1.0 && scores.SystemScore <= 9.9);
        QVERIFY(scores.SystemScore <= scores.CpuScore && scores.SystemScore <= scores.DiskScore);
    }

    // Lines reach a pipe as they are printed, not when the tool ends.
    void linesArriveWhileTheToolRuns()
    {
        QProcess tool;
        tool.start(Tool, {QStringLiteral("formal")});
        QVERIFY(tool.waitForStarted());
        QVERIFY(tool.waitForReadyRead(20000));
        QVERIFY(tool.canReadLine());
        QCOMPARE(tool.state(), QProcess::Running);
        QCOMPARE(tool.readLine().trimmed(), QByteArray("Ombrel WEI System Assessment Tool for Linux"));
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
    }

    void aCancelStopsAtOnceAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("pauseAt");    // the tool holds there until the signal
        QTest::addColumn<QString>("whenSeen");   // the line after which the signal is sent
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("inStoreMeanwhile");  // a wildcard of what the store holds then
        QTest::newRow("SIGTERM while the processor threads run") << "" << "CPU Assessment" << SIGTERM << "";
        QTest::newRow("SIGINT with the disk test file open") << "disk" << "Test pause: disk" << SIGINT << "";
        QTest::newRow("SIGTERM with the assessment half saved")
            << "commit" << "Test pause: commit" << SIGTERM << ".winsat-*.tmp";
        QTest::newRow("SIGTERM before the run has said it is over")
            << "saved" << "Test pause: saved" << SIGTERM << "*Formal.Assessment (Initial).WinSAT.xml";
    }

    void aCancelStopsAtOnceAndLeavesNothing()
    {
        QFETCH(QString, pauseAt);
        QFETCH(QString, whenSeen);
        QFETCH(int, signalNumber);
        QFETCH(QString, inStoreMeanwhile);
        const QString diskFolder = folder_->filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(diskFolder));
        QProcess tool;
        QStringList environment = QProcess::systemEnvironment();
        environment.append(QStringLiteral("OMBREL_WINSAT_TEST_PAUSE_AT=") + pauseAt);
        tool.setEnvironment(environment);
        tool.start(Tool, {QStringLiteral("formal"), QStringLiteral("-d"), diskFolder});
        QVERIFY(tool.waitForStarted());
        QString output;
        while (!output.contains(whenSeen)) {
            QVERIFY2(tool.waitForReadyRead(30000), qPrintable(output));
            output += QString::fromUtf8(tool.readAllStandardOutput());
        }
        const QDir store(datastore::DataStoreFolder());
        const auto everything = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
        if (inStoreMeanwhile.isEmpty())
            QCOMPARE(store.entryList(everything), QStringList());
        else
            QCOMPARE(store.entryList({inStoreMeanwhile}, everything).size(), 1);
        // The disk test's file has no name from the moment it is open.
        QCOMPARE(QDir(diskFolder).entryList(everything), QStringList());

        ::kill(static_cast<pid_t>(tool.processId()), signalNumber);
        // The tool ends by its own handler (not killed, not run to its end).
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 128 + signalNumber);
        QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(QStringLiteral("cancelled")));
        QVERIFY(!tool.readAllStandardOutput().contains("Total Run Time"));
        QCOMPARE(QDir(diskFolder).entryList(everything), QStringList());
        QCOMPARE(store.entryList(everything), QStringList());
    }

    void faultsEndWithAMessageAndACode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("windowsFolder");  // relative to the test folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown command") << QStringList{"fast"} << "" << 2 << "unknown command or option: fast";
        QTest::newRow("no command") << QStringList{"-v"} << "" << 2 << "no command given";
        QTest::newRow("disk folder without a folder") << QStringList{"disk", "-d"} << "" << 2 << "needs a folder";
        QTest::newRow("data store below a file") << QStringList{"formal"} << "plain-file" << 3 << "data store";
        QTest::newRow("disk folder that is missing")
            << QStringList{"formal", "-d", "/nonexistent-folder"} << "" << 4 << "/nonexistent-folder";
    }

    void faultsEndWithAMessageAndACode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, windowsFolder);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFile plain(folder_->filePath(QStringLiteral("plain-file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        if (!windowsFolder.isEmpty())
            qputenv("OMBREL_WINDOWS_DIR", folder_->filePath(windowsFolder).toUtf8());
        const Run run = RunTool(arguments);
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.errors.startsWith(QStringLiteral("winsat: ")) && run.errors.contains(message), qPrintable(run.errors));
        QVERIFY(!run.output.contains(QStringLiteral("Total Run Time")));
        // No assessment, no temporary file, no test file anywhere in the folder.
        QDir store(folder_->filePath(QStringLiteral("Performance/WinSAT/DataStore")));
        QCOMPARE(store.entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void singleAssessmentsPrintAndWriteNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("score");
        QTest::newRow("cpu") << "cpu" << "AES-256-CBC" << "> Processor score ";
        QTest::newRow("mem") << "mem" << "Triad bandwidth" << "> Memory score ";
        QTest::newRow("disk") << "disk" << "Random read, 16 KiB blocks" << "> Primary disk score ";
        QTest::newRow("dwm") << "dwm" << "Desktop composition" << "> Graphics score ";
    }

    void singleAssessmentsPrintAndWriteNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, figure);
        QFETCH(QString, score);
        const QString diskFolder = folder_->filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(diskFolder));
        const Run run = RunTool({command, QStringLiteral("-v"), QStringLiteral("-d"), diskFolder});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(figure), qPrintable(run.output));
        QVERIFY2(run.output.contains(score), qPrintable(run.output));
        QVERIFY(!QDir(folder_->filePath(QStringLiteral("Performance"))).exists());
        QCOMPARE(QDir(diskFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // tmpfs has no disk under it (and older kernels refuse direct I/O on
    // it); the tool says so rather than rate memory as a disk silently.
    void aFileSystemInMemoryIsNamed()
    {
        QTemporaryDir memoryFolder(QStringLiteral("/dev/shm/winsat-test-XXXXXX"));
        if (!memoryFolder.isValid())
            QSKIP("no /dev/shm on this machine");
        const Run run = RunTool({QStringLiteral("disk"), QStringLiteral("-d"), memoryFolder.path()});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("(tmpfs) keeps its files in memory")), qPrintable(run.output));
        QCOMPARE(QDir(memoryFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // With no OpenGL implementation to be had (no EGL vendor library), no 3D
    // assessment runs: d3d alone fails, and a formal run records that the
    // gaming score was not assessed, so the program shows the graphics score.
    void withoutOpenGlTheGamingRuleApplies()
    {
        const QStringList noOpenGl{QStringLiteral("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/vendor.json")};
        const Run alone = RunTool({QStringLiteral("d3d")}, noOpenGl);
        QCOMPARE(alone.exitCode, 6);
        QVERIFY2(alone.errors.contains(QStringLiteral("no 3D assessment")), qPrintable(alone.errors));

        const QString diskFolder = folder_->filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(diskFolder));
        const Run formal = RunTool({QStringLiteral("formal"), QStringLiteral("-d"), diskFolder}, noOpenGl);
        QCOMPARE(formal.exitCode, 0);
        QVERIFY(formal.output.contains(QStringLiteral("> Gaming graphics score    not assessed")));
        const QString store = datastore::DataStoreFolder();
        const QString newest = store + datastore::FindNewestFile(store, datastore::FormalAssessmentPattern);
        const QDomDocument document = XmlFileDocument(newest);
        const QDomElement spr = document.documentElement().firstChildElement(QStringLiteral("WinSPR"));
        QCOMPARE(spr.firstChildElement(QStringLiteral("GamingScore")).text(), QStringLiteral("9.9"));
        QVERIFY(!spr.firstChildElement(QStringLiteral("LimitsApplied")).firstChildElement(QStringLiteral("GamingScore")).isNull());
        wei_data scores;
        datastore::ReadScores(datastore::LoadAssessmentFile(newest), scores);
        QCOMPARE(scores.GamingScore, scores.GraphicsScore);
    }

    void helpListsTheCommandsAndCodes()
    {
        const Run run = RunTool({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        for (const char* text : {"formal", "cpu", "mem", "disk", "dwm", "d3d", "--verbose", "--disk-folder", "143"})
            QVERIFY2(run.output.contains(QLatin1String(text)), text);
    }

private:
    Run RunTool(const QStringList& arguments, const QStringList& extraEnvironment = {})
    {
        QProcess tool;
        tool.setEnvironment(QProcess::systemEnvironment() + extraEnvironment);
        tool.start(Tool, arguments);
        Run run;
        if (!tool.waitForStarted() || !tool.waitForFinished(60000))
            return run;
        run.status = tool.exitStatus();
        run.exitCode = tool.exitCode();
        run.output = QString::fromUtf8(tool.readAllStandardOutput());
        run.errors = QString::fromUtf8(tool.readAllStandardError());
        return run;
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(TestWinsatTool)
#include "tst_winsat_tool.moc"
