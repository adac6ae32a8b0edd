// The version class and text of every Windows version that Wine can report:
// the Windows test program runs as each version, prints the record that
// platform::queryVersion gave, and this test reads it back and names it, both
// from the record and through the simulated version of the running program.
#include "platform/cases/WineVersionCases.h"
#include "support/EnvironmentOverride.h"
#include "util/WinVersion.h"

#include <QProcess>
#include <QtTest>

namespace {

QStringList wineRunArguments(const QString& version)
{
    return {QStringLiteral("--version"), version, QStringLiteral(OMBREL_WINE_PREFIX),
            QStringLiteral(OMBREL_VERSION_PROGRAM), QStringLiteral("--version"), version};
}

// The record line of the program's output, without its line end.
QByteArray recordLine(const QByteArray& output)
{
    const QByteArray prefix = "record: ";
    for (QByteArray line : output.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

}  // namespace

class WinVersionUnderWineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void versionsAsWineReportsThem_data();
    void versionsAsWineReportsThem();
};

void WinVersionUnderWineTest::initTestCase()
{
    QProcess check;
    check.start(QStringLiteral(OMBREL_WINE_RUN),
                {QStringLiteral("--check"), QStringLiteral(OMBREL_WINE_PREFIX), QStringLiteral(OMBREL_VERSION_PROGRAM)});
    QVERIFY(check.waitForFinished(30000));
    if (check.exitCode() == 77)
        QSKIP(qPrintable("Wine cannot run here: " + QString::fromLocal8Bit(check.readAllStandardError()).trimmed()));
    QCOMPARE(check.exitCode(), 0);
}

void WinVersionUnderWineTest::versionsAsWineReportsThem_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(cases::wineVersionCases)); ++i)
        QTest::newRow(cases::wineVersionCases[i].wineName) << i;
}

void WinVersionUnderWineTest::versionsAsWineReportsThem()
{
    QFETCH(int, row);
    const cases::WineVersionCase& expected = cases::wineVersionCases[row];

    QProcess wine;
    wine.start(QStringLiteral(OMBREL_WINE_RUN), wineRunArguments(QString::fromLatin1(expected.wineName)));
    QVERIFY(wine.waitForFinished(120000));
    const QByteArray output = wine.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(wine.readAllStandardError()).trimmed();
    if (wine.exitCode() == 77)
        QSKIP(qPrintable(errors));
    QVERIFY2(wine.exitStatus() == QProcess::NormalExit && wine.exitCode() == 0,
             qPrintable(QString::fromUtf8(output) + errors));

    const QByteArray text = recordLine(output);
    QCOMPARE(text, QByteArray(expected.recordText));
    const platform::VersionRecord record = platform::parseSimulatedVersion(text.toStdString());
    QVERIFY(record.ok);
    QCOMPARE(record.major, expected.major);
    QCOMPARE(record.minor, expected.minor);
    QCOMPARE(record.build, expected.build);
    QCOMPARE(record.platformId, expected.platformId);
    QCOMPARE(record.csdVersion, std::u16string(expected.servicePack));

    const QString versionText = QString::fromStdU16String(std::u16string(expected.versionText));
    QCOMPARE(int(GetWinVersionClassOf(record)), expected.versionClass);
    QCOMPARE(GetWinVersionTextOf(record), versionText);
    EnvironmentOverride environment;
    environment.set("OMBREL_WINDOWS_VERSION", text);
    QCOMPARE(int(GetWinVersionClass()), expected.versionClass);
    QCOMPARE(GetOperatingSystemName(), QStringLiteral("Windows ") + versionText);
}

QTEST_GUILESS_MAIN(WinVersionUnderWineTest)
#include "tst_win_version_under_wine.moc"
