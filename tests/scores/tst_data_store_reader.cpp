#include "platform/platform.h"
#include "scores/AssessmentFileError.h"
#include "scores/DataStoreReader.h"
#include "settings/TypedTextForms.h"
#include "util/AppPaths.h"
#include "util/DiagnosticLog.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <utime.h>

namespace {

QString Fixture(const QString& name)
{
    return QStringLiteral(OMBREL_FIXTURES_DIR "/datastore/") + name;
}

// Sets a file's last-write time to a local date and time.
bool SetLocalModificationTime(const QString& path, const QDateTime& local)
{
    struct utimbuf times {};
    times.actime = times.modtime = static_cast<time_t>(local.toSecsSinceEpoch());
    return utime(QFile::encodeName(path).constData(), &times) == 0;
}

}  // namespace

class TestDataStoreReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The user's locale: a decimal comma must not leak into the scores.
        if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("de")))
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void scoreTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("display");
        QTest::newRow("plain") << "7.9" << 7.9 << "7.9";
        QTest::newRow("two decimals round up") << "5.26" << 5.26 << "5.3";
        QTest::newRow("two decimals round down") << "7.14" << 7.14 << "7.1";
        QTest::newRow("whole number") << "6" << 6.0 << "6.0";
        QTest::newRow("blanks around") << "  8.1\n" << 8.1 << "8.1";
        QTest::newRow("empty") << "" << 0.0 << "0.0";
        QTest::newRow("decimal comma") << "7,9" << 0.0 << "0.0";
        QTest::newRow("digit grouping") << "1,234.5" << 0.0 << "0.0";
        QTest::newRow("words") << "n/a" << 0.0 << "0.0";
        QTest::newRow("trailing junk") << "5.9x" << 0.0 << "0.0";
        QTest::newRow("exponent") << "1e1" << 0.0 << "0.0";
        QTest::newRow("not a number") << "nan" << 0.0 << "0.0";
        QTest::newRow("leading dot") << ".5" << 0.5 << "0.5";
    }

    void scoreTexts()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, display);
        QCOMPARE(datastore::ParseScore(text), value);
        QCOMPARE(datastore::FormatScore(datastore::ParseScore(text)), display);
    }

    void assessmentFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("display");  // base, cpu, memory, graphics, gaming, disk
        QTest::newRow("Windows 7, UTF-16") << "win7_formal_utf16.xml"
                                           << QStringList{"5.9", "7.1", "5.9", "6.2", "6.2", "5.9"};
        QTest::newRow("Windows 11, UTF-16, gaming 9.9 takes graphics")
            << "win11_formal_utf16.xml" << QStringList{"8.1", "9.1", "9.1", "8.1", "8.1", "8.6"};
        QTest::newRow("Windows 11, UTF-8, gaming 9.8 stays")
            << "win11_formal_utf8.xml" << QStringList{"6.5", "8.3", "8.3", "6.5", "9.8", "7.9"};
        QTest::newRow("no disk score") << "missing_disk.xml" << QStringList{"5.9", "7.1", "5.9", "6.2", "6.2", "0.0"};
        QTest::newRow("decimal comma") << "decimal_comma.xml" << QStringList{"5.9", "0.0", "5.9", "6.2", "6.2", "5.9"};
    }

    void assessmentFiles()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, display);
        wei_data scores;
        datastore::ReadScores(datastore::LoadAssessmentFile(Fixture(file)), scores);
        datastore::FormatDisplayTexts(scores);
        QCOMPARE((QStringList{scores.SystemScoreS, scores.CpuScoreS, scores.MemoryScoreS, scores.GraphicsScoreS,
                              scores.GamingScoreS, scores.DiskScoreS}),
                 display);
    }

    void gamingScoreRule_data()
    {
        QTest::addColumn<QString>("gaming");
        QTest::addColumn<double>("expected");
        QTest::newRow("9.9 takes the graphics score") << "9.9" << 6.5;
        QTest::newRow("above 9.9 too") << "10.0" << 6.5;
        QTest::newRow("9.8 stays") << "9.8" << 9.8;
    }

    void gamingScoreRule()
    {
        QFETCH(QString, gaming);
        QFETCH(double, expected);
        const QByteArray xml = QStringLiteral("<AnyRoot><WinSPR><GraphicsScore>6.5</GraphicsScore><GamingScore>%1"
                                              "</GamingScore></WinSPR></AnyRoot>")
                                   .arg(gaming)
                                   .toUtf8();
        wei_data scores;
        datastore::ReadScores(datastore::ParseAssessment(xml, QStringLiteral("test.xml")), scores);
        QCOMPARE(scores.GamingScore, expected);
    }

    // The streaming reader takes the same texts that a DOM of the whole
    // document gives for the root's first WinSPR child and its first score
    // elements.
    void scoreTextsMatchTheWholeDocument_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("plain") << QByteArray("<WinSAT><WinSPR><SystemScore>5.9</SystemScore><CpuScore>7.1</CpuScore>"
                                             "<MemoryScore>5.9</MemoryScore><GraphicsScore>6.2</GraphicsScore>"
                                             "<GamingScore>6.3</GamingScore><DiskScore>5.9</DiskScore></WinSPR></WinSAT>");
        QTest::newRow("WinSPR after other elements, any root name")
            << QByteArray("<R><Metrics><CpuScore>1.0</CpuScore></Metrics><WinSPR><CpuScore>7.1</CpuScore></WinSPR></R>");
        QTest::newRow("WinSPR deeper than the root's child is not read")
            << QByteArray("<R><X><WinSPR><CpuScore>7.1</CpuScore></WinSPR></X></R>");
        QTest::newRow("only the first WinSPR counts")
            << QByteArray("<R><WinSPR><DiskScore>5.0</DiskScore></WinSPR><WinSPR><CpuScore>7.1</CpuScore></WinSPR></R>");
        QTest::newRow("the first element of a name counts")
            << QByteArray("<R><WinSPR><CpuScore>7.1</CpuScore><CpuScore>9.9</CpuScore></WinSPR></R>");
        QTest::newRow("score elements deeper inside WinSPR are not read")
            << QByteArray("<R><WinSPR><LimitsApplied><CpuScore>1.0</CpuScore></LimitsApplied><CpuScore>7.1</CpuScore>"
                          "</WinSPR></R>");
        QTest::newRow("text of everything inside, comments and instructions left out")
            << QByteArray("<R><WinSPR><CpuScore>7<!-- c -->.<?pi x?><![CDATA[1]]><v>5</v></CpuScore></WinSPR></R>");
        QTest::newRow("blank runs between elements dropped")
            << QByteArray("<R><WinSPR><CpuScore>7<v> </v>.1</CpuScore></WinSPR></R>");
        QTest::newRow("character and predefined entities")
            << QByteArray("<R><WinSPR><CpuScore>&#55;&#x2E;1</CpuScore><DiskScore>&lt;&amp;</DiskScore></WinSPR></R>");
        QTest::newRow("Latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                        "<R><WinSPR><CpuScore>\xE9" "7.1</CpuScore></WinSPR></R>");
        QByteArray utf16("\xFF\xFE", 2);
        const QString text = QStringLiteral("<R><WinSPR><DiskScore>8.6</DiskScore></WinSPR></R>");
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-16 with byte-order mark") << utf16;
    }

    void scoreTextsMatchTheWholeDocument()
    {
        QFETCH(QByteArray, xml);
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const QDomElement spr = document.documentElement().firstChildElement(QStringLiteral("WinSPR"));
        const auto text = [&spr](const char* name) { return spr.firstChildElement(QLatin1String(name)).text(); };

        const datastore::AssessmentScoreTexts read = datastore::ParseAssessment(xml, QStringLiteral("test.xml"));
        QCOMPARE(read.system, text("SystemScore"));
        QCOMPARE(read.cpu, text("CpuScore"));
        QCOMPARE(read.memory, text("MemoryScore"));
        QCOMPARE(read.graphics, text("GraphicsScore"));
        QCOMPARE(read.gaming, text("GamingScore"));
        QCOMPARE(read.disk, text("DiskScore"));
    }

    // Documents built to exhaust a reader: each is read or refused in one
    // pass over its bytes.
    void hostileDocuments_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("refusal");  // empty: read
        const auto nested = [](int depth) {
            return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
        };
        QTest::newRow("40,000 elements deep") << nested(40000) << "nests its elements more than 32 deep";
        QTest::newRow("one level too deep") << nested(datastore::MaximumNestingDepth + 1) << "more than 32 deep";
        QTest::newRow("as deep as allowed") << nested(datastore::MaximumNestingDepth) << QString();
        const QByteArray flatStart("<R><WinSPR><CpuScore>7.1</CpuScore></WinSPR>");
        const QByteArray flatEnd("</R>");
        const int emptyElements = static_cast<int>(datastore::MaximumFileSize - flatStart.size() - flatEnd.size()) / 4;
        QTest::newRow("flat, as large as allowed") << flatStart + QByteArray("<a/>").repeated(emptyElements) + flatEnd
                                                   << QString();
        QTest::newRow("nested entities") << QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                                                       "<r>&b;</r>")
                                         << "document type declaration";
        QTest::newRow("undeclared entity") << QByteArray("<r>&b;</r>") << "is not well-formed XML";
        QTest::newRow("second root") << QByteArray("<r/><r/>") << "is not well-formed XML";
        QTest::newRow("empty") << QByteArray() << "is not well-formed XML";
    }

    void hostileDocuments()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, refusal);
        try {
            const datastore::AssessmentScoreTexts read = datastore::ParseAssessment(xml, QStringLiteral("hostile.xml"));
            QVERIFY2(refusal.isEmpty(), "the document was read");
            if (xml.startsWith("<R>"))
                QCOMPARE(read.cpu, QStringLiteral("7.1"));
        } catch (const AssessmentFileError& error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(!refusal.isEmpty(), qPrintable(message));
            QVERIFY2(message.contains(refusal), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("\"hostile.xml\"")), qPrintable(message));
        }
    }

    // Entries that are no regular files are never opened in a way that can
    // block or read without end.
    void entriesThatAreNoRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a device") << "device link";
        QTest::newRow("folder") << "folder";
    }

    void entriesThatAreNoRegularFiles()
    {
        QFETCH(QString, kind);
        const QDateTime base(QDate(2024, 3, 9), QTime(18, 22, 40));
        Touch(QStringLiteral("older Formal.Assessment.WinSAT.xml"), base);
        const QString name = QStringLiteral("newest Formal.Assessment.WinSAT.xml");
        const QString path = folder_->filePath(name);
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(native.constData(), 0600), 0);
        else if (kind == QLatin1String("device link"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            QVERIFY(QDir(folder_->path()).mkdir(name));

        // Folders stay candidates of the search, as they are on Windows; the
        // rest is not listed at all.
        const QString newest = datastore::FindNewestFile(folder_->path(), datastore::FormalAssessmentPattern);
        QCOMPARE(newest, kind == QLatin1String("folder") ? name : QStringLiteral("older Formal.Assessment.WinSAT.xml"));

        QCOMPARE(datastore::GetFileDate(path), QStringLiteral("Unknown"));
        try {
            datastore::LoadAssessmentFile(path);
            QFAIL("the entry was read");
        } catch (const AssessmentFileError& error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(QStringLiteral("is not a regular file")), qPrintable(message));
        }
    }

    void unreadableFilesAreRefusedWithAClearError_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not well-formed") << Fixture(QStringLiteral("broken.xml")) << "is not well-formed XML";
        QTest::newRow("nested entities") << Fixture(QStringLiteral("entity_bomb.xml")) << "document type declaration";
        QTest::newRow("missing") << QStringLiteral("/nonexistent/formal.xml") << "cannot be read";
        QTest::newRow("huge") << QString() << "larger than 2 MB, far larger than any assessment";
    }

    void unreadableFilesAreRefusedWithAClearError()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        if (file.isEmpty()) {
            // A sparse file: large on paper, nothing on disk.
            file = folder_->filePath(QStringLiteral("huge Formal.Assessment.xml"));
            QFile huge(file);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(datastore::MaximumFileSize + 1));
        }
        try {
            datastore::LoadAssessmentFile(file);
            QFAIL("the file was read");
        } catch (const AssessmentFileError& error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(reason), qPrintable(message));
            QVERIFY2(message.contains(QFileInfo(file).fileName()), qPrintable(message));
        }
    }

    void newestFormalAssessmentWins()
    {
        const QDateTime base(QDate(2024, 3, 9), QTime(18, 22, 40));
        Touch(QStringLiteral("2024-03-09 18.22.41.512 Formal.Assessment (Recent).WinSAT.xml"), base);
        Touch(QStringLiteral("2023-01-01 Formal.Assessment (Initial).WinSAT.xml"), base.addSecs(3600));
        Touch(QStringLiteral("newer but casual.xml"), base.addDays(10));
        Touch(QStringLiteral("Formal.txt"), base.addDays(10));
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("older FORMAL folder.xml")));
        SetLocalModificationTime(folder_->filePath(QStringLiteral("older FORMAL folder.xml")), base.addDays(-1));

        QCOMPARE(datastore::FindNewestFile(folder_->path(), datastore::FormalAssessmentPattern),
                 QStringLiteral("2023-01-01 Formal.Assessment (Initial).WinSAT.xml"));
    }

    void equalStampsKeepTheFirstListed()
    {
        // One second apart: the same two-second stamp.
        const QDateTime base(QDate(2024, 3, 9), QTime(18, 22, 40));
        Touch(QStringLiteral("a formal.xml"), base);
        Touch(QStringLiteral("b formal.xml"), base.addSecs(1));
        Touch(QStringLiteral("c formal.xml"), base.addSecs(1));
        const auto listed = platform::findEntries(folder_->path().toStdU16String(), u"*formal*.*xml");
        QCOMPARE(listed.size(), std::size_t(3));
        QCOMPARE(datastore::FindNewestFile(folder_->path(), datastore::FormalAssessmentPattern),
                 QString::fromStdU16String(listed.front().name));
    }

    void noAssessmentGivesAnEmptyName()
    {
        QCOMPARE(datastore::FindNewestFile(folder_->path(), datastore::FormalAssessmentPattern), QString());
        QCOMPARE(datastore::FindNewestFile(folder_->filePath(QStringLiteral("missing")), datastore::FormalAssessmentPattern),
                 QString());
    }

    void fileDates()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QDateTime written(QDate(2024, 3, 9), QTime(18, 22, 41));
        Touch(QStringLiteral("formal.xml"), written);
        // Two-second precision: 41 seconds read as 40.
        QCOMPARE(datastore::GetFileDate(folder_->filePath(QStringLiteral("formal.xml"))),
                 typedtext::DateTimeToText(QDateTime(QDate(2024, 3, 9), QTime(18, 22, 40))));

        apppaths::SetProgramFolderForTesting(folder_->path());
        diagnosticlog::ResetForTesting();
        diagnosticlog::SetLogEnabled(true);
        QCOMPARE(datastore::GetFileDate(folder_->filePath(QStringLiteral("missing.xml"))), QStringLiteral("Unknown"));
        diagnosticlog::SetLogEnabled(false);
        QFile log(folder_->filePath(diagnosticlog::FileName));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith(": Err - GetFileDate failed.\r\n"));
        apppaths::SetProgramFolderForTesting(QString());
    }

    void dataStoreLiesUnderTheWindowsFolder()
    {
        qputenv("OMBREL_WINDOWS_DIR", "/srv/windows/");
        QCOMPARE(datastore::GetWindowsDirPath(), QStringLiteral("/srv/windows/"));
        QCOMPARE(datastore::DataStoreFolder(), QStringLiteral("/srv/windows/Performance/WinSAT/DataStore/"));
        qunsetenv("OMBREL_WINDOWS_DIR");
    }

private:
    void Touch(const QString& name, const QDateTime& local)
    {
        const QString path = folder_->filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<WinSAT/>");
        file.close();
        QVERIFY(SetLocalModificationTime(path, local));
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_GUILESS_MAIN(TestDataStoreReader)
#include "tst_data_store_reader.moc"
