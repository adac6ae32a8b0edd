#include "support/EnvironmentOverride.h"
#include "util/WinVersion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(platform::VersionRecord)

namespace {

platform::VersionRecord Version(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor, std::uint32_t build = 0,
                                const char16_t* servicePack = u"")
{
    platform::VersionRecord record;
    record.ok = true;
    record.platformId = platformId;
    record.major = major;
    record.minor = minor;
    record.build = build;
    record.csdVersion = servicePack;
    return record;
}

constexpr std::uint32_t Win9x = 1;
constexpr std::uint32_t NT = 2;

}  // namespace

class TestWinVersion : public QObject {
    Q_OBJECT

private slots:
    void versionClass_data()
    {
        QTest::addColumn<platform::VersionRecord>("version");
        QTest::addColumn<int>("expected");
        QTest::newRow("failed query") << platform::VersionRecord{} << 0;
        QTest::newRow("unknown platform") << Version(3, 10, 0, 19045) << 0;
        QTest::newRow("95") << Version(Win9x, 4, 0, 950) << 1;
        QTest::newRow("98") << Version(Win9x, 4, 10, 1998) << 2;
        QTest::newRow("98, service-pack text without A second") << Version(Win9x, 4, 10, 1998, u"A ") << 2;
        QTest::newRow("98 SE") << Version(Win9x, 4, 10, 2222, u" A ") << 3;
        QTest::newRow("ME") << Version(Win9x, 4, 90, 3000) << 5;
        QTest::newRow("9x with an unknown minor") << Version(Win9x, 4, 20) << 0;
        QTest::newRow("9x with major 5") << Version(Win9x, 5, 0) << 0;
        QTest::newRow("NT 3.51") << Version(NT, 3, 51, 1057) << 4;
        QTest::newRow("NT 4") << Version(NT, 4, 0, 1381) << 4;
        QTest::newRow("2000") << Version(NT, 5, 0, 2195) << 6;
        QTest::newRow("XP") << Version(NT, 5, 1, 2600) << 7;
        QTest::newRow("NT 5.2") << Version(NT, 5, 2, 3790) << 0;
        QTest::newRow("Vista") << Version(NT, 6, 0, 6002) << 8;
        QTest::newRow("7") << Version(NT, 6, 1, 7601) << 9;
        QTest::newRow("8") << Version(NT, 6, 2, 9200) << 10;
        QTest::newRow("8.1") << Version(NT, 6, 3, 9600) << 11;
        QTest::newRow("10 early build") << Version(NT, 6, 4, 9841) << 12;
        QTest::newRow("6.5") << Version(NT, 6, 5, 1) << 0;
        QTest::newRow("10") << Version(NT, 10, 0, 19045) << 12;
        QTest::newRow("10, last build") << Version(NT, 10, 0, 21000) << 12;
        QTest::newRow("11, first build") << Version(NT, 10, 0, 21001) << 13;
        QTest::newRow("11") << Version(NT, 10, 0, 22631) << 13;
        QTest::newRow("10.1") << Version(NT, 10, 1, 19045) << 0;
        QTest::newRow("major 7") << Version(NT, 7, 0) << 0;
        QTest::newRow("major 11") << Version(NT, 11, 0, 30000) << 0;
    }

    void versionClass()
    {
        QFETCH(platform::VersionRecord, version);
        QFETCH(int, expected);
        QCOMPARE(int(GetWinVersionClassOf(version)), expected);
    }

    void versionText_data()
    {
        QTest::addColumn<platform::VersionRecord>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("failed query") << platform::VersionRecord{} << "?";
        QTest::newRow("95") << Version(Win9x, 4, 0, 950, u"C") << "95";
        QTest::newRow("95 OSR 2") << Version(Win9x, 4, 0, 1111, u" B ") << "95 OSR 2";
        QTest::newRow("98") << Version(Win9x, 4, 10, 1998) << "98";
        QTest::newRow("98 SE") << Version(Win9x, 4, 10, 2222, u" A ") << "98 SE";
        QTest::newRow("ME") << Version(Win9x, 4, 90, 3000) << "ME";
        QTest::newRow("9x unknown minor") << Version(Win9x, 4, 20) << "?";
        QTest::newRow("9x major 5") << Version(Win9x, 5, 0) << "?";
        QTest::newRow("NT 3") << Version(NT, 3, 51, 1057, u"Service Pack 5") << "NT 3 Service Pack 5 Build(1057)";
        QTest::newRow("NT 4") << Version(NT, 4, 0, 1381, u"Service Pack 6") << "NT 4 Service Pack 6 Build(1381)";
        QTest::newRow("2000") << Version(NT, 5, 0, 2195, u"Service Pack 4") << "2000 Service Pack 4 Build(2195)";
        QTest::newRow("XP") << Version(NT, 5, 1, 2600, u"Service Pack 3") << "XP Service Pack 3 Build(2600)";
        QTest::newRow("NT 5.2 reads as 2000") << Version(NT, 5, 2, 3790, u"Service Pack 2") << "2000 Service Pack 2 Build(3790)";
        QTest::newRow("Vista") << Version(NT, 6, 0, 6002, u"Service Pack 2") << "Vista Service Pack 2 Build(6002)";
        QTest::newRow("7") << Version(NT, 6, 1, 7601, u"Service Pack 1") << "7 Service Pack 1 Build(7601)";
        QTest::newRow("7, untrimmed service pack") << Version(NT, 6, 1, 7601, u" Service Pack 1 ") << "7  Service Pack 1  Build(7601)";
        QTest::newRow("8") << Version(NT, 6, 2, 9200) << "8  Build(9200)";
        QTest::newRow("8.1") << Version(NT, 6, 3, 9600) << "8.1  Build(9600)";
        QTest::newRow("10 early build") << Version(NT, 6, 4, 9841) << "10  Build(9841)";
        QTest::newRow("6.5") << Version(NT, 6, 5, 1) << "? Build(1)";
        QTest::newRow("10") << Version(NT, 10, 0, 19045) << "10  Build(19045)";
        QTest::newRow("10, last build") << Version(NT, 10, 0, 21000) << "10  Build(21000)";
        QTest::newRow("11") << Version(NT, 10, 0, 22631) << "11  Build(22631)";
        QTest::newRow("10.1") << Version(NT, 10, 1, 19045) << "? Build(19045)";
        QTest::newRow("unknown platform") << Version(3, 10, 0, 19045) << "?";
    }

    void versionText()
    {
        QFETCH(platform::VersionRecord, version);
        QFETCH(QString, expected);
        QCOMPARE(GetWinVersionTextOf(version), expected);
    }

    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        QFile osRelease(OsReleasePath());
        QVERIFY(osRelease.open(QIODevice::WriteOnly));
        osRelease.write("NAME=\"Testix GNU/Linux\"\nPRETTY_NAME=\"Testix GNU/Linux 7 (Quokka)\"\nID=testix\n");
    }

    void runningSystemFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");  // null: unset, Linux as it is
        QTest::addColumn<int>("expectedClass");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("expectedSystem");
        QTest::newRow("10") << QByteArray("10.0.19045") << 12 << "10  Build(19045)" << "Windows 10  Build(19045)";
        QTest::newRow("11") << QByteArray("10.0.22631") << 13 << "11  Build(22631)" << "Windows 11  Build(22631)";
        QTest::newRow("XP with service pack") << QByteArray("5.1.2600 Service Pack 3") << 7
                                              << "XP Service Pack 3 Build(2600)" << "Windows XP Service Pack 3 Build(2600)";
        QTest::newRow("malformed") << QByteArray("ten") << 0 << "?" << "Windows ?";
        QTest::newRow("empty") << QByteArray("") << 0 << "?" << "Windows ?";
        QTest::newRow("unset: the distribution") << QByteArray() << 0 << "Testix GNU/Linux 7 (Quokka)"
                                                 << "Testix GNU/Linux 7 (Quokka)";
    }

    void runningSystemFromEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expectedClass);
        QFETCH(QString, expectedText);
        QFETCH(QString, expectedSystem);
        EnvironmentOverride env;
        env.set("OMBREL_WINDOWS_VERSION", value);
        env.set("OMBREL_OS_RELEASE", QFile::encodeName(OsReleasePath()));
        QCOMPARE(int(GetWinVersionClass()), expectedClass);
        QCOMPARE(GetWinVersionText(), expectedText);
        QCOMPARE(GetOperatingSystemName(), expectedSystem);
    }

    void systemFoldersEndInADelimiter()
    {
        const ScopedEnv env("OMBREL_SYSTEM_DIR", "/opt/tools");
        QVERIFY(!IsRunningUnderWow64());
        QCOMPARE(GetSystemDirPath(), QStringLiteral("/opt/tools/"));
        QCOMPARE(GetNativeSystemDir(), QStringLiteral("/opt/tools/"));
    }

private:
    QString OsReleasePath() const { return folder_.filePath(QStringLiteral("os-release")); }

    QTemporaryDir folder_;
};

QTEST_GUILESS_MAIN(TestWinVersion)
#include "tst_win_version.moc"
