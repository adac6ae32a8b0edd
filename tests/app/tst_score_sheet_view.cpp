#include "AppTestSupport.h"

#include "app/TWEI_Form.h"
#include "scores/ScoreSheetPage.h"
#include "scores/WeiData.h"
#include "settings/XmlSettingsFile.h"
#include "util/AppPaths.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace {

QString Fixture(const QString& name)
{
    return QStringLiteral(OMBREL_FIXTURES_DIR "/datastore/") + name;
}

// What the browser holds now, or a null text when it does not answer.
QString PageHtml(QWebEngineView* view)
{
    QString html;
    bool answered = false;
    view->page()->toHtml([&](const QString& result) {
        html = result;
        answered = true;
    });
    (void)QTest::qWaitFor([&] { return answered; }, 5000);
    return answered ? html : QString();
}

QVariant RunScript(QWebEngineView* view, const QString& script)
{
    QVariant value;
    bool answered = false;
    view->page()->runJavaScript(script, [&](const QVariant& result) {
        value = result;
        answered = true;
    });
    (void)QTest::qWaitFor([&] { return answered; }, 5000);
    return value;
}

// The background colours of the five score rows, in page order.
QStringList RowColours(const QString& html)
{
    QStringList colours;
    static const QRegularExpression colour(QStringLiteral("<tr style=\"background: ?(#E0E0E0|#F5F5F5)"));
    for (auto match = colour.globalMatch(html); match.hasNext();)
        colours.append(match.next().captured(1));
    return colours;
}

}  // namespace

class TestScoreSheetView : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        apppaths::SetProgramFolderForTesting(folder_->path());
        qputenv("OMBREL_WINDOWS_DIR", folder_->path().toUtf8());
        qputenv("OMBREL_WINDOWS_VERSION", "10.0.19045");
        QVERIFY(InstallTemplate(folder_->path()));
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("Languages")));
        for (const QString& file : QDir(QStringLiteral(OMBREL_RUN_DIR "/Languages")).entryList(QDir::Files))
            QVERIFY(QFile::copy(QStringLiteral(OMBREL_RUN_DIR "/Languages/") + file,
                                folder_->filePath(QStringLiteral("Languages/") + file)));
        CurrentLanguage.clear();
    }

    void cleanup() { qunsetenv("OMBREL_WINDOWS_VERSION"); }

    void scoresAreShownWithTheLowestRowsHighlighted()
    {
        AddAssessment(QStringLiteral("win7_formal_utf16.xml"));  // 5.9: CPU 7.1, memory 5.9, graphics 6.2, gaming 6.2, disk 5.9
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QString html;
        QTRY_VERIFY_WITH_TIMEOUT((html = PageHtml(window.WEI_stats)).contains(QStringLiteral("7.1")), 10000);
        QCOMPARE(RowColours(html), (QStringList{"#F5F5F5", "#E0E0E0", "#F5F5F5", "#F5F5F5", "#E0E0E0"}));
        QVERIFY(html.contains(QStringLiteral("Processor")));
        QVERIFY(!html.contains(QLatin1Char('@')));
        QTRY_COMPARE(RunScript(window.WEI_stats, QStringLiteral("document.body.style.borderStyle")).toString(),
                     QStringLiteral("none"));
        QVERIFY(ScoreSheetPage::IsSheetAddress(window.WEI_stats->url()));
    }

    void sheetFitsWithoutScrolling_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("withScores");
        for (const char* language : {"English", "Deutsch", "Français", "Español", "Română"}) {
            QTest::addRow("%s, scores", language) << QString::fromUtf8(language) << true;
            QTest::addRow("%s, no assessment", language) << QString::fromUtf8(language) << false;
        }
    }

    void sheetFitsWithoutScrolling()
    {
        QFETCH(QString, language);
        QFETCH(bool, withScores);
        if (withScores)
            AddAssessment(QStringLiteral("win11_formal_utf8.xml"));
        XmlSettingsFile(folder_->filePath(QStringLiteral("OmbrelWEI.xml"))).WriteString(QStringLiteral("Settings\\Language"), language);
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString marker = withScores ? QStringLiteral("8.3") : QStringLiteral("</table>");
        QTRY_VERIFY_WITH_TIMEOUT(PageHtml(window.WEI_stats).contains(marker), 10000);

        const QString fits = QStringLiteral(
            "document.documentElement.scrollWidth <= window.innerWidth && "
            "document.documentElement.scrollHeight <= window.innerHeight && "
            "document.body.scrollWidth <= window.innerWidth && document.body.scrollHeight <= window.innerHeight");
        QVERIFY2(RunScript(window.WEI_stats, fits).toBool(),
                 qPrintable(RunScript(window.WEI_stats,
                                      QStringLiteral("[window.innerWidth, window.innerHeight, document.documentElement.scrollWidth,"
                                                     " document.documentElement.scrollHeight].join('x')"))
                                .toString()));
        QCOMPARE(RunScript(window.WEI_stats, QStringLiteral("window.innerWidth")).toInt(), 617);
        if (language != QLatin1String("English"))
            QVERIFY(!PageHtml(window.WEI_stats).contains(QStringLiteral("Processor")));
    }

    void noAssessmentShowsTheUnratedSheet()
    {
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(PageHtml(window.WEI_stats).contains(QStringLiteral("unrated")), 10000);
        QCOMPARE(window.Button1->text(), QStringLiteral("Rate this computer"));
    }

    void missingTemplateShowsAnEmptyPage()
    {
        QVERIFY(QFile::remove(folder_->filePath(QStringLiteral("OmbrelWEI.dll"))));
        MessageBoxCloser boxes;
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(boxes.Texts().size(), 1);
        QVERIFY(boxes.Texts().first().startsWith(QStringLiteral("The software is not correctly installed.")));
        QCOMPARE(RunScript(window.WEI_stats, QStringLiteral("document.body ? document.body.innerText.trim() : ''")).toString(),
                 QString());
    }

    void theSheetCannotNavigateAway()
    {
        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(PageHtml(window.WEI_stats).contains(QStringLiteral("unrated")), 10000);
        RunScript(window.WEI_stats, QStringLiteral("window.location.href = 'http://127.0.0.1:9/elsewhere'; 1"));
        QTest::qWait(300);
        QVERIFY(ScoreSheetPage::IsSheetAddress(window.WEI_stats->url()));
        QVERIFY(PageHtml(window.WEI_stats).contains(QStringLiteral("unrated")));
    }

    void sheetAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("blank") << "about:blank" << true;
        QTest::newRow("handed-over document") << "data:text/html;charset=UTF-8,%3Cp%3E" << true;
        QTest::newRow("web") << "https://example.com/" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("other about page") << "about:settings" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }

    void sheetAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(ScoreSheetPage::IsSheetAddress(QUrl(url)), allowed);
    }

private:
    void AddAssessment(const QString& fixture)
    {
        const QString store = folder_->filePath(QStringLiteral("Performance/WinSAT/DataStore"));
        QVERIFY(QDir().mkpath(store));
        QVERIFY(QFile::copy(Fixture(fixture), store + QStringLiteral("/2024-03-09 Formal.Assessment (Recent).WinSAT.xml")));
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

OMBREL_WINDOW_TEST_MAIN(TestScoreSheetView)
#include "tst_score_sheet_view.moc"
