#include "AppTestSupport.h"

#include "app/TWEI_Form.h"
#include "assessment/ProcessRunner.h"
#include "assessment/TWEI_progress.h"
#include "scores/DataStoreReader.h"
#include "scores/WeiData.h"
#include "sharing/TWeiChart_form.h"
#include "util/AppPaths.h"
#include "util/DiagnosticLog.h"
#include "util/Termination.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString StandIn(const QString& name)
{
    return QStringLiteral(OMBREL_FIXTURES_DIR "/winsat/") + name;
}

}  // namespace

class TestAssessmentRoad : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(UseFreshProgramFolder(*folder_));
        qputenv("OMBREL_SYSTEM_DIR", folder_->filePath(QStringLiteral("system")).toUtf8());
        qputenv("OMBREL_WINDOWS_VERSION", "10.0.19045");
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("system")));
        QVERIFY(WriteTestFile(folder_->filePath(QStringLiteral("OmbrelWEI.xml")), LogOnSettings));
        diagnosticlog::ResetForTesting();
        wei_scores = wei_data{};
        termination::ResetForTesting();
        // The chart opens by itself after an assessment; it is closed as soon
        // as it shows, and counted.
        chartsShown_ = 0;
        chartCloser_ = std::make_unique<QTimer>();
        connect(chartCloser_.get(), &QTimer::timeout, this, [this] {
            if (WeiChart_form && WeiChart_form->isVisible()) {
                ++chartsShown_;
                WeiChart_form->close();
            }
        });
        chartCloser_->start(20);
    }

    void cleanup()
    {
        chartCloser_.reset();
        diagnosticlog::SetLogEnabled(false);
        termination::ResetForTesting();
    }

    void aFullAssessmentEndsWithTheNewScores()
    {
        InstallTool(QStringLiteral("winsat_formal.sh"));
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Button1->text(), QStringLiteral("Rate this computer"));

        bool sawDialog = false;
        bool ratingDisabledMeanwhile = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (!WEI_progress)
                return;
            sawDialog = true;
            ratingDisabledMeanwhile = ratingDisabledMeanwhile || !window.Button1->isEnabled();
            if (WEI_progress->Label1->text() == QLatin1String("Assessment Complete") && !WEI_progress->JvCreateProcess1->IsRunning())
                WEI_progress->Button1->click();
        });
        watcher.start(20);
        window.Timer1->start();  // as the show step does on "/run"

        QTRY_VERIFY_WITH_TIMEOUT(sawDialog, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!WEI_progress, 20000);
        QCOMPARE(window.Label1->text(), QStringLiteral("The new Windows Experience Index is calculated..."));
        QVERIFY(ratingDisabledMeanwhile);
        QTRY_VERIFY_WITH_TIMEOUT(window.Label1->text().startsWith(QStringLiteral("Your scores are current.")), 10000);
        QVERIFY(window.Button1->isEnabled());
        QCOMPARE(window.Button1->text(), QStringLiteral("Re-run the assessment"));
        QCOMPARE(wei_scores.SystemScoreS, QStringLiteral("6.8"));
        QCOMPARE(wei_scores.GamingScoreS, QStringLiteral("6.8"));
        QVERIFY(!window.Timer1->isActive());
        QVERIFY(!window.Timer2->isActive());
        QTRY_COMPARE(chartsShown_, 1);

        const QStringList log = LogLines(folder_->filePath(diagnosticlog::FileName));
        QVERIFY(log.contains(QStringLiteral("Inf - Recalculating WEI...")));
        QVERIFY(log.contains(QStringLiteral("> Total Run Time 00:00:42.18")));
        QVERIFY(log.contains(QStringLiteral("Inf - Assessment Complete.")));
    }

    // The road with the real assessment tool, which measures this machine in
    // its quick test profile: the scores shown are those it wrote.
    void aRealAssessmentShowsTheMachinesScores()
    {
        InstallRealTool();
        qputenv("OMBREL_WINSAT_TEST_QUICK", "1");
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [] {
            if (WEI_progress && !WEI_progress->JvCreateProcess1->IsRunning()
                && WEI_progress->Label1->text() == QLatin1String("Assessment Complete"))
                WEI_progress->Button1->click();
        });
        closer.start(50);
        window.Timer1->start();
        QTRY_VERIFY_WITH_TIMEOUT(window.Label1->text().startsWith(QStringLiteral("Your scores are current.")), 90000);
        qunsetenv("OMBREL_WINSAT_TEST_QUICK");

        const QString store = datastore::DataStoreFolder();
        const QString newest = datastore::FindNewestFile(store, datastore::FormalAssessmentPattern);
        QVERIFY(!newest.isEmpty());
        wei_data written;
        datastore::ReadScores(datastore::LoadAssessmentFile(store + newest), written);
        datastore::FormatDisplayTexts(written);
        QCOMPARE(wei_scores.SystemScoreS, written.SystemScoreS);
        QCOMPARE(wei_scores.CpuScoreS, written.CpuScoreS);
        QCOMPARE(wei_scores.DiskScoreS, written.DiskScoreS);
        QVERIFY(wei_scores.SystemScore >= 1.0);
        QCOMPARE(window.Button1->text(), QStringLiteral("Re-run the assessment"));
        QVERIFY(LogLines(folder_->filePath(diagnosticlog::FileName)).contains(QStringLiteral("Inf - Assessment Complete.")));
    }

    void cancellingStillReadsTheScoresAgain()
    {
        InstallTool(QStringLiteral("winsat_hang.sh"));
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [] {
            if (WEI_progress && WEI_progress->isVisible())
                WEI_progress->close();
        });
        watcher.start(100);
        window.Timer1->start();
        QTRY_VERIFY_WITH_TIMEOUT(window.Label1->text() == QStringLiteral("The new Windows Experience Index is calculated..."),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window.Button1->isEnabled(), 5000);
        QCOMPARE(window.Label1->text(), QStringLiteral("The Windows Experience Index has not been established."));
        QTRY_COMPARE(chartsShown_, 1);
    }

    void aToolThatCannotStartIsReported()
    {
        // No tool in the system folder.
        MessageBoxCloser boxes;
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Timer1->start();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts().size(), 1, 10000);
        QVERIFY2(boxes.Texts().first().contains(QStringLiteral("winsat")), qPrintable(boxes.Texts().first()));
        QVERIFY(!WEI_progress);
        QVERIFY(window.Button1->isEnabled());
        QTest::qWait(800);
        QVERIFY(!window.Timer2->isActive());
        QCOMPARE(window.Label1->text(), QStringLiteral("The Windows Experience Index has not been established."));
        QCOMPARE(chartsShown_, 0);
    }

    void ratingButtonRelaunchesWithRun()
    {
        const QString record = InstallRecordingProgram();
        QVERIFY(!record.isEmpty());
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Button1->click();
        QVERIFY(termination::IsTerminating());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("/run"));
    }

    void failedRelaunchKeepsThisCopyRunning()
    {
        MessageBoxCloser boxes;
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Button1->click();
        QCOMPARE(boxes.Texts(),
                 QStringList{"There was an error. Admin rights are needed to re-run the assessments. Please try again."});
        QCOMPARE(boxes.Icons(), QList<QMessageBox::Icon>{QMessageBox::NoIcon});
        QVERIFY(!termination::IsTerminating());
        QVERIFY(window.isVisible());
    }

    void noShieldOutsideWindows()
    {
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.Button1->icon().isNull());
    }

    // Clicked inside the application's running loop, the relaunch ends the
    // loop without closing any window: the main window gets no close event,
    // so its close step does not run. Last, because it ends the loop.
    void relaunchEndsTheLoopWithoutClosingTheWindow()
    {
        const QString record = InstallRecordingProgram();
        QVERIFY(!record.isEmpty());
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CloseEventCounter closeEvents(&window);
        QTimer::singleShot(0, window.Button1, &QPushButton::click);
        QTimer deadline;  // ends a loop that the click failed to end
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, this, [] { QCoreApplication::exit(LoopNotEndedExitCode); });
        deadline.start(LoopDeadlineMilliseconds);

        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(closeEvents.count, 0);
        QVERIFY(window.isVisible());
        QVERIFY(termination::IsTerminating());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    }

private:
    static constexpr int LoopNotEndedExitCode = 99;
    static constexpr int LoopDeadlineMilliseconds = 60000;

    // Counts the close events that reach a window.
    class CloseEventCounter : public QObject {
    public:
        explicit CloseEventCounter(QWidget* window) { window->installEventFilter(this); }
        int count = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Close)
                ++count;
            return QObject::eventFilter(watched, event);
        }
    };

    // Puts a stand-in for the program into the program's folder, which
    // records the arguments it was started with; returns the record's path.
    QString InstallRecordingProgram()
    {
        const QString record = folder_->filePath(QStringLiteral("started-with"));
        const QString program = folder_->filePath(QStringLiteral("OmbrelWEI"));
        if (!WriteTestFile(program, "#!/bin/sh\nprintf '%s' \"$*\" > '" + record.toUtf8() + "'\n")
            || !QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return {};
        return record;
    }

    int chartsShown_ = 0;
    std::unique_ptr<QTimer> chartCloser_;

    void InstallRealTool()
    {
        const QString target = folder_->filePath(QStringLiteral("system/winsat"));
        QVERIFY(QFile::copy(QStringLiteral(OMBREL_RUN_DIR "/winsat"), target));
    }

    void InstallTool(const QString& standIn)
    {
        const QString target = folder_->filePath(QStringLiteral("system/winsat"));
        QVERIFY(QFile::copy(StandIn(standIn), target));
        QVERIFY(QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner));
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

OMBREL_WINDOW_TEST_MAIN(TestAssessmentRoad)
#include "tst_assessment_road.moc"
