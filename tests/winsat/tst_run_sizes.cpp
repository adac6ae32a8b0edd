// How the tool sizes its work to the machine, and the small parsers and
// formats it relies on.
#include "Console.h"
#include "DiskAssessment.h"
#include "MemoryAssessment.h"
#include "SystemInfo.h"
#include "ToolError.h"

#include <QTest>

#include <locale>

using namespace winsat;

namespace {

constexpr quint64 MiB = 1ull << 20;

}  // namespace

class TestRunSizes : public QObject {
    Q_OBJECT

private slots:
    void triadArraysFollowTheCacheAndTheFreeMemory_data()
    {
        QTest::addColumn<quint64>("cache");
        QTest::addColumn<quint64>("available");
        QTest::addColumn<quint64>("arrayBytes");  // 0: not enough memory
        QTest::newRow("4 x cache") << 32 * MiB << 16384 * MiB << 128 * MiB;
        QTest::newRow("small cache: the floor") << 2 * MiB << 16384 * MiB << 64 * MiB;
        QTest::newRow("huge cache: the ceiling") << 1024 * MiB << 65536 * MiB << 2048 * MiB;
        QTest::newRow("little free memory: a sixth of it") << 32 * MiB << 600 * MiB << 100 * MiB;
        QTest::newRow("too little to pass the cache") << 32 * MiB << 300 * MiB << 0ull;
        QTest::newRow("nothing free") << 8 * MiB << 0ull << 0ull;
    }

    void triadArraysFollowTheCacheAndTheFreeMemory()
    {
        QFETCH(quint64, cache);
        QFETCH(quint64, available);
        QFETCH(quint64, arrayBytes);
        MemoryFacts facts;
        facts.lastLevelCacheBytes = cache;
        facts.availableBytes = available;
        facts.totalBytes = available * 2;
        if (arrayBytes == 0) {
            try {
                triadArrayBytes(facts, formalProfile());
                QFAIL("arrays were sized");
            } catch (const ToolError& error) {
                QCOMPARE(error.code(), ExitCode::NotEnoughMemory);
                QVERIFY(QByteArray(error.what()).contains("not enough free memory"));
            }
            return;
        }
        const std::uint64_t sized = triadArrayBytes(facts, formalProfile());
        QVERIFY(sized <= arrayBytes && sized > arrayBytes - 4096);
        QCOMPARE(sized % 4096, 0u);
    }

    void theDiskTestFileLeavesRoomOnTheDisk_data()
    {
        QTest::addColumn<quint64>("freeBytes");
        QTest::addColumn<quint64>("fileBytes");  // 0: the disk is too full
        QTest::newRow("plenty of space") << 100000 * MiB << 512 * MiB;
        QTest::newRow("half of what is left after the margin") << 464 * MiB << 200 * MiB;
        QTest::newRow("just enough") << 192 * MiB << 64 * MiB;
        QTest::newRow("full disk") << 150 * MiB << 0ull;
        QTest::newRow("no space at all") << 0ull << 0ull;
    }

    void theDiskTestFileLeavesRoomOnTheDisk()
    {
        QFETCH(quint64, freeBytes);
        QFETCH(quint64, fileBytes);
        if (fileBytes == 0) {
            try {
                diskTestFileBytes(freeBytes, formalProfile());
                QFAIL("a test file was sized");
            } catch (const ToolError& error) {
                QCOMPARE(error.code(), ExitCode::DiskTestFailed);
                QVERIFY(QByteArray(error.what()).contains("not enough free space"));
            }
            return;
        }
        QCOMPARE(diskTestFileBytes(freeBytes, formalProfile()), fileBytes);
    }

    void systemFactsAreParsed()
    {
        QCOMPARE(processorModelFrom("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5  \n"
                                    "model name\t: second\n"),
                 std::string("Intel(R) Core(TM) i5"));
        QCOMPARE(processorModelFrom("processor : 0\nHardware : BCM2835\n"), std::string());
        QCOMPARE(prettyNameFrom("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
                 std::string("Debian GNU/Linux 12 (bookworm)"));
        QCOMPARE(prettyNameFrom("PRETTY_NAME=Arch\n"), std::string("Arch"));
        QCOMPARE(prettyNameFrom("NAME=x\n"), std::string());
    }

    void runTimesAndNumbers_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0ll << "00:00:00.00";
        QTest::newRow("3.95 s") << 3950ll << "00:00:03.95";
        QTest::newRow("42.189 s is cut") << 42189ll << "00:00:42.18";
        QTest::newRow("over an hour") << 3723450ll << "01:02:03.45";
    }

    void runTimesAndNumbers()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(formatRunTime(std::chrono::milliseconds(milliseconds))), text);
    }

    void numbersUseAPointWhateverTheLocale()
    {
        // A locale that writes a decimal comma and groups thousands.
        struct CommaPunctuation : std::numpunct<char> {
            char do_decimal_point() const override { return ','; }
            char do_thousands_sep() const override { return '.'; }
            std::string do_grouping() const override { return "\3"; }
        };
        std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
        QCOMPARE(formatNumber(1234.5678, 2), std::string("1234.57"));
        std::locale::global(std::locale::classic());
    }
};

QTEST_GUILESS_MAIN(TestRunSizes)
#include "tst_run_sizes.moc"
