#include "ScoreTables.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace winsat;

namespace {

struct NamedTable {
    const char* name;
    const ScoreTable& (*table)();
};

const NamedTable AllTables[] = {
    {"compression", compressionTable},
    {"decompression", decompressionTable},
    {"encryption", encryptionTable},
    {"hash", hashTable},
    {"memory bandwidth", memoryBandwidthTable},
    {"desktop graphics", desktopGraphicsTable},
    {"alpha fill", alphaFillTable},
    {"texture fill", textureFillTable},
    {"shader arithmetic", shaderArithmeticTable},
    {"geometry", geometryTable},
    {"disk sequential read", diskSequentialReadTable},
    {"disk random read", diskRandomReadTable},
    {"disk sequential write", diskSequentialWriteTable},
};

void addTableRows()
{
    QTest::addColumn<int>("index");
    for (int index = 0; index < static_cast<int>(std::size(AllTables)); ++index)
        QTest::newRow(AllTables[index].name) << index;
}

// A machine whose every figure lies far above every table: all scores 9.9.
AllFigures topMachine()
{
    AllFigures figures;
    figures.cpu = {64, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6, "test"};
    figures.memory.bandwidth = 1e6;
    figures.memory.installedBytes = 64ull << 30;
    figures.desktop.framesPerSecond = 1e6;
    figures.gaming.assessed = true;
    figures.gaming.alphaFps = figures.gaming.textureFps = figures.gaming.aluFps = figures.gaming.geometryFps = 1e6;
    figures.disk.sequentialRead = figures.disk.randomRead = figures.disk.sequentialWrite = 1e6;
    return figures;
}

}  // namespace

class TestScoreTables : public QObject {
    Q_OBJECT

private slots:
    void publicDiskAnchorsAreHit_data()
    {
        QTest::addColumn<bool>("random");
        QTest::addColumn<double>("megabytesPerSecond");
        QTest::addColumn<double>("score");
        QTest::newRow("sequential 38") << false << 38.0 << 4.9;
        QTest::newRow("sequential 63") << false << 63.0 << 5.8;
        QTest::newRow("sequential 269") << false << 269.0 << 7.6;
        QTest::newRow("random 1.45") << true << 1.45 << 3.5;
        QTest::newRow("random 21") << true << 21.0 << 6.0;
        QTest::newRow("random 89") << true << 89.0 << 7.1;
    }

    void publicDiskAnchorsAreHit()
    {
        QFETCH(bool, random);
        QFETCH(double, megabytesPerSecond);
        QFETCH(double, score);
        const ScoreTable& table = random ? diskRandomReadTable() : diskSequentialReadTable();
        QCOMPARE(table.score(megabytesPerSecond), score);
    }

    void everyTableRisesFromOneToNineNine_data() { addTableRows(); }

    void everyTableRisesFromOneToNineNine()
    {
        QFETCH(int, index);
        const ScoreTable& table = AllTables[index].table();
        QCOMPARE(table.anchors().front().score, 1.0);
        QCOMPARE(table.anchors().back().score, 9.9);
        // Every anchor is hit exactly, and between anchors the score rises.
        double previous = 0;
        const double low = table.anchors().front().figure / 4, high = table.anchors().back().figure * 4;
        for (double figure = low; figure <= high; figure *= 1.01) {
            const double score = table.score(figure);
            QVERIFY2(score >= previous, qPrintable(QStringLiteral("falls at %1").arg(figure)));
            QVERIFY(score >= 1.0 && score <= 9.9);
            previous = score;
        }
        for (const Anchor& anchor : table.anchors())
            QCOMPARE(table.score(anchor.figure), anchor.score);
        // Half-way on the log scale between two anchors lies half-way in score.
        const Anchor& a = table.anchors()[1];
        const Anchor& b = table.anchors()[2];
        QVERIFY(std::abs(table.score(std::sqrt(a.figure * b.figure)) - (a.score + b.score) / 2) < 1e-9);
    }

    void endsAreClamped_data() { addTableRows(); }

    void endsAreClamped()
    {
        QFETCH(int, index);
        const ScoreTable& table = AllTables[index].table();
        for (const double figure : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), table.anchors().front().figure / 10})
            QCOMPARE(table.score(figure), 1.0);
        for (const double figure : {table.anchors().back().figure * 10, std::numeric_limits<double>::infinity()})
            QCOMPARE(table.score(figure), 9.9);
    }

    void anchorsMustRise()
    {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ScoreTable({{10, 2.0}, {10, 3.0}}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ScoreTable({{10, 3.0}, {20, 2.0}}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ScoreTable({{0, 1.0}, {20, 2.0}}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ScoreTable({{10, 1.0}}));
    }

    void installedMemoryCapsTheMemoryScore_data()
    {
        constexpr std::uint64_t MB = 1ull << 20;
        QTest::addColumn<quint64>("installed");
        QTest::addColumn<double>("memoryScore");
        QTest::addColumn<bool>("limited");
        QTest::newRow("255 MB") << quint64(255 * MB) << 1.0 << true;
        QTest::newRow("256 MB") << quint64(256 * MB) << 2.0 << true;
        QTest::newRow("512 MB") << quint64(512 * MB) << 2.9 << true;
        QTest::newRow("513 MB") << quint64(513 * MB) << 3.5 << true;
        QTest::newRow("959 MB") << quint64(959 * MB) << 3.9 << true;
        QTest::newRow("1 GB") << quint64(1024 * MB) << 4.5 << true;
        QTest::newRow("4 GB less 65 MB") << quint64(4031 * MB) << 5.9 << true;
        QTest::newRow("4 GB less 64 MB") << quint64(4032 * MB) << 9.9 << false;
        QTest::newRow("16 GB") << quint64(16384 * MB) << 9.9 << false;
    }

    void installedMemoryCapsTheMemoryScore()
    {
        QFETCH(quint64, installed);
        QFETCH(double, memoryScore);
        QFETCH(bool, limited);
        AllFigures figures = topMachine();
        figures.memory.installedBytes = installed;
        const Subscores scores = computeSubscores(figures);
        QCOMPARE(scores.memory, memoryScore);
        QCOMPARE(scores.system, std::min(memoryScore, HighestAssessedGamingScore));
        QCOMPARE(scores.limits.size(), limited ? std::size_t(1) : std::size_t(0));
        if (limited) {
            QCOMPARE(scores.limits.front().subscore, std::string("MemoryScore"));
            QCOMPARE(scores.limits.front().relation, std::string("LT"));
            QVERIFY(installed < std::stoull(scores.limits.front().value));
        }
    }

    void aSlowMemoryIsNotRaisedByTheCap()
    {
        AllFigures figures = topMachine();
        figures.memory.installedBytes = 2048ull << 20;  // cap 5.9
        figures.memory.bandwidth = 1000;                // 2.0 by the table
        const Subscores scores = computeSubscores(figures);
        QCOMPARE(scores.memory, 2.0);
        QVERIFY(scores.limits.empty());
    }

    void theBaseScoreIsTheLowestSubscore()
    {
        AllFigures figures = topMachine();
        figures.disk.sequentialRead = 63;  // 5.8
        figures.disk.randomRead = 21;      // 6.0
        figures.disk.sequentialWrite = 60; // 5.8
        const Subscores scores = computeSubscores(figures);
        QCOMPARE(scores.disk, 5.8);  // 0.5 * 5.8 + 0.3 * 6.0 + 0.2 * 5.8 = 5.86, cut to 5.8
        QCOMPARE(scores.system, 5.8);
        QCOMPARE(scores.cpu, 9.9);
        // 9.9 stands for "no 3D assessment" in the data store.
        QCOMPARE(scores.gaming, HighestAssessedGamingScore);
    }

    void withoutThreeDTheGamingScoreIsLeftToTheGraphicsScore()
    {
        AllFigures figures = topMachine();
        figures.gaming = GamingGraphicsFigures{};
        figures.gaming.unavailableReason = "no EGL display could be opened";
        figures.desktop.framesPerSecond = 40;  // 6.5
        const Subscores scores = computeSubscores(figures);
        QCOMPARE(scores.gaming, 9.9);
        QCOMPARE(scores.graphics, 6.5);
        QCOMPARE(scores.system, 6.5);
        QCOMPARE(scores.limits.size(), std::size_t(1));
        QCOMPARE(scores.limits.front().subscore, std::string("GamingScore"));
        QVERIFY(scores.limits.front().friendly.find("no EGL display") != std::string::npos);
    }

    void scoresAreCutNotRounded_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<double>("shown");
        QTest::newRow("5.86") << 5.86 << 5.8;
        QTest::newRow("5.8 itself") << 5.8 << 5.8;
        QTest::newRow("9.99") << 9.99 << 9.9;
        QTest::newRow("1.0") << 1.0 << 1.0;
    }

    void scoresAreCutNotRounded()
    {
        QFETCH(double, score);
        QFETCH(double, shown);
        QCOMPARE(truncateToTenth(score), shown);
    }
};

QTEST_GUILESS_MAIN(TestScoreTables)
#include "tst_score_tables.moc"
