#include "util/AppPaths.h"
#include "util/DiagnosticLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestDiagnosticLog : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        apppaths::SetProgramFolderForTesting(folder_->path());
        diagnosticlog::ResetForTesting();
        diagnosticlog::SetLogEnabled(true);
    }

    void cleanup()
    {
        diagnosticlog::SetLogEnabled(false);
        apppaths::SetProgramFolderForTesting(QString());
    }

    void stampIsHourColonMinuteColonSecondDotMilliseconds_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("midnight") << QTime(0, 0, 0, 0) << "0:00:00.000";
        QTest::newRow("last millisecond of the day") << QTime(23, 59, 59, 999) << "23:59:59.999";
        QTest::newRow("two-digit hour, padded rest") << QTime(10, 7, 9, 50) << "10:07:09.050";
        QTest::newRow("single-digit everything") << QTime(9, 5, 3, 7) << "9:05:03.007";
        QTest::newRow("no padding needed") << QTime(12, 34, 56, 789) << "12:34:56.789";
    }

    void stampIsHourColonMinuteColonSecondDotMilliseconds()
    {
        QFETCH(QTime, time);
        QFETCH(QString, stamp);
        QCOMPARE(diagnosticlog::FormatLogStamp(time), stamp);
    }

    void switchedOffTouchesNoFile()
    {
        diagnosticlog::SetLogEnabled(false);
        WriteLog(QStringLiteral("Inf - Done."));
        QVERIFY(!QFile::exists(LogPath()));
        QVERIFY(diagnosticlog::LogFirstWrite());
    }

    void firstLineEmptiesOldLogAndLaterLinesAppend()
    {
        WriteFile(LogPath(), "a log of an earlier run\r\n");
        WriteLog(QStringLiteral("Inf - first"));
        WriteLog(QStringLiteral("Inf - second"));

        const QByteArray content = ReadFile(LogPath());
        QVERIFY2(!content.contains("earlier run"), content.constData());
        static const QRegularExpression twoLines(
            QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d\\.\\d{3}: Inf - first\r\n\\d{1,2}:\\d\\d:\\d\\d\\.\\d{3}: Inf - second\r\n$"));
        QVERIFY2(twoLines.match(QString::fromUtf8(content)).hasMatch(), content.constData());
        QVERIFY(!diagnosticlog::LogFirstWrite());
    }

    void unwritableLogIsSkippedSilently()
    {
        // A folder where the log file should be cannot be opened as a file,
        // whatever the rights of the user running the test.
        QVERIFY(QDir(folder_->path()).mkdir(diagnosticlog::FileName));
        WriteLog(QStringLiteral("Inf - lost"));
        WriteLog(QStringLiteral("Inf - lost too"));
        QVERIFY(QFileInfo(LogPath()).isDir());
    }

    void messageTextIsWrittenAsGiven()
    {
        const QString message = QStringLiteral("--- Operating System Found :  Windows 10  Build(19045)");
        WriteLog(message);
        QVERIFY(ReadFile(LogPath()).endsWith(": " + message.toUtf8() + "\r\n"));
    }

    void readOnlyLogIsKeptAsItIs()
    {
        // Marked read-only by the user: kept even where the system would let
        // the write through (the superuser may write any file).
        WriteFile(LogPath(), "kept log\r\n");
        QVERIFY(QFile::setPermissions(LogPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        WriteLog(QStringLiteral("Inf - first"));
        WriteLog(QStringLiteral("Inf - second"));
        QVERIFY(QFile::setPermissions(LogPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(ReadFile(LogPath()), QByteArray("kept log\r\n"));
    }

    void controlCharactersInAMessageCannotStartALine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("forged line") << QStringLiteral("Inf - WEI data: a\r\n9:00:00.000: Err - forged.xml")
                                     << QByteArray("Inf - WEI data: a\\r\\n9:00:00.000: Err - forged.xml");
        QTest::newRow("lone LF") << QStringLiteral("x\ny") << QByteArray("x\\ny");
        QTest::newRow("other control characters") << QStringLiteral("a\x1b[2Jb\x7f" "c")
                                                  << QByteArray("a\\x1b[2Jb\x7f" "c");
        QTest::newRow("tab kept") << QStringLiteral("a\tb") << QByteArray("a\tb");
    }

    void controlCharactersInAMessageCannotStartALine()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        WriteLog(message);
        const QByteArray content = ReadFile(LogPath());
        QCOMPARE(content.count('\n'), 1);
        QVERIFY2(content.endsWith(": " + written + "\r\n"), content.constData());
    }

private:
    QString LogPath() const { return folder_->path() + QLatin1Char('/') + diagnosticlog::FileName; }

    static void WriteFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_GUILESS_MAIN(TestDiagnosticLog)
#include "tst_diagnostic_log.moc"
