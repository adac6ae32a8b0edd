#include "sharing/ScoreText.h"

#include <QTest>

namespace {

wei_data SampleScores()
{
    wei_data scores;
    scores.SystemScoreS = QStringLiteral("5.9");
    scores.CpuScoreS = QStringLiteral("7.9");
    scores.MemoryScoreS = QStringLiteral("8.1");
    scores.GraphicsScoreS = QStringLiteral("6.2");
    scores.GamingScoreS = QStringLiteral("6.2");
    scores.DiskScoreS = QStringLiteral("5.9");
    return scores;
}

QString English(const QString& text)
{
    return text;
}

// A language whose labels run past every column.
QString Longish(const QString& text)
{
    if (text == QLatin1String("Component"))
        return QStringLiteral("Komponente des Rechners, die bewertet wurde");  // 43 characters
    if (text == QLatin1String("Subscore"))
        return QStringLiteral("Teil&#8209;bewertung");
    if (text == QLatin1String("Primary hard disk"))
        return QStringLiteral("Primäre Festplatte&#8209;Laufwerk (System)");  // 42 characters, keeps its reference
    return QStringLiteral("L:") + text;
}

const QString Dashes(46, QLatin1Char('-'));
const QString Page = QStringLiteral("https://www.ombrel.example/wei/");

}  // namespace

class TestScoreText : public QObject {
    Q_OBJECT

private slots:
    void theTwoFormsLineByLine_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QStringList>("lines");
        const QStringList scoreLines{
            "Processor                     \t\t7.9", "Memory (RAM)                  \t\t8.1",
            "Graphics                      \t\t6.2", "Gaming graphics               \t\t6.2",
            "Primary hard disk             \t\t5.9", Dashes, "Base score                    \t\t5.9", "", Page};
        QTest::newRow("text file")
            << false
            << (QStringList{"Ombrel Win Experience Index - WEI Scores", "Running Windows 10  Build(19045)", Dashes, "",
                            "Component                             Subscore", Dashes}
                + scoreLines);
        QTest::newRow("clipboard")
            << true
            << (QStringList{"Ombrel Win Experience Index - WEI Scores", "         Running Windows 10  Build(19045)", Dashes,
                            "", "Component                               Subscore", Dashes}
                + scoreLines);
    }

    void theTwoFormsLineByLine()
    {
        QFETCH(bool, clipboard);
        QFETCH(QStringList, lines);
        const QString text = scoretext::Build(clipboard ? scoretext::Form::Clipboard : scoretext::Form::TextFile,
                                              SampleScores(), English, QStringLiteral("Windows 10  Build(19045)"), Page);
        QCOMPARE(text.split(QStringLiteral("\r\n")), lines);
        QVERIFY(!text.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(text.count(QLatin1Char('\n')), 14);
        QCOMPARE(text.count(QLatin1Char('\r')), 14);
    }

    void longLabelsAreWrittenWholeAndOnlySubscoreLosesItsReference_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::newRow("text file") << false;
        QTest::newRow("clipboard") << true;
    }

    void longLabelsAreWrittenWholeAndOnlySubscoreLosesItsReference()
    {
        QFETCH(bool, clipboard);
        const QStringList lines = scoretext::Build(clipboard ? scoretext::Form::Clipboard : scoretext::Form::TextFile,
                                                   SampleScores(), Longish, QStringLiteral("Debian GNU/Linux 12"), Page)
                                      .split(QStringLiteral("\r\n"));
        QCOMPARE(lines[4], QStringLiteral("Komponente des Rechners, die bewertet wurdeTeil-bewertung"));
        QCOMPARE(lines[6], QStringLiteral("L:Processor                   \t\t7.9"));
        QCOMPARE(lines[10], QStringLiteral("Primäre Festplatte&#8209;Laufwerk (System)\t\t5.9"));
        QCOMPARE(lines[12], QStringLiteral("L:Base score                  \t\t5.9"));
    }

    void withoutAnAssessmentTheScoreLinesEndInTwoTabs()
    {
        const QStringList lines =
            scoretext::Build(scoretext::Form::TextFile, wei_data{}, English, QStringLiteral("Windows 7"), Page)
                .split(QStringLiteral("\r\n"));
        for (int index : {6, 7, 8, 9, 10, 12})
            QVERIFY2(lines[index].endsWith(QStringLiteral("        \t\t")), qPrintable(lines[index]));
    }

    void defaultNamesFromTheClock_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("name");
        QTest::newRow("picture") << QDateTime(QDate(2023, 10, 6), QTime(10, 55, 24)) << ".jpg"
                                 << "Ombrel_WEI_Scores_2023_10_06_105524.jpg";
        QTest::newRow("text, late evening") << QDateTime(QDate(2024, 2, 29), QTime(23, 5, 9)) << ".txt"
                                            << "Ombrel_WEI_Scores_2024_02_29_230509.txt";
        QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)) << ".txt"
                                  << "Ombrel_WEI_Scores_2026_01_01_000000.txt";
    }

    void defaultNamesFromTheClock()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, extension);
        QFETCH(QString, name);
        QCOMPARE(scoretext::DefaultFileName(when, extension), name);
    }
};

QTEST_GUILESS_MAIN(TestScoreText)
#include "tst_score_text.moc"
