#include "AppTestSupport.h"

#include "app/TWEI_Form.h"
#include "scores/WeiData.h"
#include "util/AppPaths.h"
#include "util/DiagnosticLog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString Fixture(const QString& name)
{
    return QStringLiteral(OMBREL_FIXTURES_DIR "/datastore/") + name;
}

const QString NotEstablished = QStringLiteral("The Windows Experience Index has not been established.");

}  // namespace

class TestMainWindowScores : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(UseFreshProgramFolder(*folder_));
        qunsetenv("OMBREL_WINDOWS_VERSION");
        QVERIFY(WriteTestFile(folder_->filePath(QStringLiteral("OmbrelWEI.xml")), LogOnSettings));
        diagnosticlog::ResetForTesting();
        wei_scores = wei_data{};
    }

    void cleanup() { diagnosticlog::SetLogEnabled(false); }

    void showStepPresentsTheNewestAssessment()
    {
        AddAssessment(QStringLiteral("2024-03-09 18.22.41.512 Formal.Assessment (Recent).WinSAT.xml"),
                      QStringLiteral("win7_formal_utf16.xml"));
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY2(window.Label1->text().startsWith(QStringLiteral("Your scores are current. Last update: ")),
                 qPrintable(window.Label1->text()));
        QVERIFY(!window.Label1->text().endsWith(QStringLiteral("Unknown")));
        QCOMPARE(window.Button1->text(), QStringLiteral("Re-run the assessment"));
        QCOMPARE(wei_scores.SystemScoreS, QStringLiteral("5.9"));
        QCOMPARE(wei_scores.CpuScore, 7.1);
        QCOMPARE(window.Label1->palette().color(QPalette::Window), QColor(255, 255, 183));

        const QStringList log = LogLines(LogPath());
        const qsizetype checking = log.indexOf(QStringLiteral("Inf - Checking for WEI data..."));
        QVERIFY(checking > 0);
        QCOMPARE(log.mid(checking, 3),
                 (QStringList{"Inf - Checking for WEI data...",
                              "Inf - WEI data: 2024-03-09 18.22.41.512 Formal.Assessment (Recent).WinSAT.xml",
                              "Inf - GetWEIInfo Done."}));
    }

    void withoutAssessmentTheScoresOnRecordStay()
    {
        wei_scores.SystemScore = 4.2;
        wei_scores.SystemScoreS = QStringLiteral("4.2");
        TWEI_Form window;
        window.Label1->setText(QStringLiteral("something else"));
        window.GetWEIInfo();
        QCOMPARE(window.Label1->text(), NotEstablished);
        QCOMPARE(window.Button1->text(), QStringLiteral("Rate this computer"));
        QCOMPARE(wei_scores.SystemScore, 4.2);
        QCOMPARE(wei_scores.SystemScoreS, QStringLiteral("4.2"));
        QVERIFY(LogLines(LogPath()).contains(QStringLiteral("Inf - WEI data not available.")));
    }

    void unsupportedWindowsKeepsItsStatusLine()
    {
        const ScopedEnv xp("OMBREL_WINDOWS_VERSION", "5.1.2600");
        TWEI_Form window;
        window.GetWEIInfo();
        QCOMPARE(window.Label1->text(),
                 QStringLiteral("The Windows Experience Index is not available on this Windows version."));
        QCOMPARE(window.Button1->text(), QStringLiteral("Rate this computer"));
        QVERIFY(!window.Button1->isEnabled());
    }

    void brokenAssessmentIsReportedAndChangesNothingElse()
    {
        AddAssessment(QStringLiteral("2024-03-09 Formal.Assessment (Recent).WinSAT.xml"), QStringLiteral("broken.xml"));
        wei_scores.CpuScoreS = QStringLiteral("3.3");
        MessageBoxCloser boxes;
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(boxes.Texts().size(), 1);

        QVERIFY2(boxes.Texts().first().contains(QStringLiteral("is not well-formed XML")), qPrintable(boxes.Texts().first()));
        QVERIFY(boxes.Texts().first().contains(QStringLiteral("2024-03-09 Formal.Assessment (Recent).WinSAT.xml")));
        // The status line was already set; the scores keep what they held.
        QVERIFY(window.Label1->text().startsWith(QStringLiteral("Your scores are current.")));
        QCOMPARE(wei_scores.CpuScoreS, QStringLiteral("3.3"));
        QVERIFY(!LogLines(LogPath()).contains(QStringLiteral("Inf - GetWEIInfo Done.")));
        QVERIFY(window.isVisible());
    }

    void hiddenButtonReadsTheDataStoreAgain()
    {
        TWEI_Form window;
        window.GetWEIInfo();
        QCOMPARE(window.Button1->text(), QStringLiteral("Rate this computer"));
        AddAssessment(QStringLiteral("x Formal.Assessment.xml"), QStringLiteral("win11_formal_utf8.xml"));
        window.Button2->click();
        QCOMPARE(window.Button1->text(), QStringLiteral("Re-run the assessment"));
        QCOMPARE(wei_scores.GamingScoreS, QStringLiteral("9.8"));
    }

private:
    QString LogPath() const { return folder_->filePath(diagnosticlog::FileName); }

    void AddAssessment(const QString& name, const QString& fixture)
    {
        const QString store = folder_->filePath(QStringLiteral("Performance/WinSAT/DataStore"));
        QVERIFY(QDir().mkpath(store));
        QVERIFY(QFile::copy(Fixture(fixture), store + QLatin1Char('/') + name));
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

OMBREL_WINDOW_TEST_MAIN(TestMainWindowScores)
#include "tst_main_window_scores.moc"
