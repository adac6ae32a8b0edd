#include "settings/XmlSettingsFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestXmlSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void missingFileGivesDefaults()
    {
        const XmlSettingsFile settings(SettingsPath());
        QCOMPARE(settings.ReadString(QStringLiteral("Settings\\Language"), QStringLiteral("English")), QStringLiteral("English"));
        QCOMPARE(settings.ReadBoolean(QStringLiteral("Settings\\LogFile"), false), false);
        QVERIFY(!QFile::exists(SettingsPath()));
    }

    void writeCreatesNestedElementsUnderConfiguration()
    {
        XmlSettingsFile settings(SettingsPath());
        QVERIFY(settings.WriteBoolean(QStringLiteral("Settings\\LogFile"), true));

        QDomDocument document;
        QFile file(SettingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(document.setContent(&file));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("Configuration"));
        QCOMPARE(root.firstChildElement(QStringLiteral("Settings")).firstChildElement(QStringLiteral("LogFile")).text(),
                 QStringLiteral("TRUE"));
    }

    void writesKeepOtherKeysAndOtherInstancesChanges()
    {
        XmlSettingsFile first(SettingsPath());
        XmlSettingsFile second(SettingsPath());
        QVERIFY(first.WriteString(QStringLiteral("Settings\\Language"), QStringLiteral("Deutsch")));
        QVERIFY(second.WriteBoolean(QStringLiteral("Settings\\LogFile"), true));
        QVERIFY(first.WriteString(QStringLiteral("Settings\\Language"), QStringLiteral("Français")));

        const XmlSettingsFile reader(SettingsPath());
        QCOMPARE(reader.ReadString(QStringLiteral("Settings\\Language"), QString()), QStringLiteral("Français"));
        QCOMPARE(reader.ReadBoolean(QStringLiteral("Settings\\LogFile"), false), true);
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{QStringLiteral("OmbrelWEI.xml")});
    }

    void booleanTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        for (const char* yes : {"TRUE", "true", "True", "YES", "yes", "Y", "y"}) {
            QTest::addRow("%s", yes) << QString::fromLatin1(yes) << false << true;
        }
        for (const char* no : {"FALSE", "false", "NO", "No", "N", "n"}) {
            QTest::addRow("%s", no) << QString::fromLatin1(no) << true << false;
        }
        QTest::newRow("unknown word keeps default true") << "maybe" << true << true;
        QTest::newRow("unknown word keeps default false") << "1" << false << false;
        QTest::newRow("empty keeps default") << "" << true << true;
    }

    void booleanTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        WriteRaw("<?xml version=\"1.0\"?><Configuration><Settings><LogFile>" + text.toUtf8()
                 + "</LogFile></Settings></Configuration>");
        const XmlSettingsFile settings(SettingsPath());
        QCOMPARE(settings.ReadBoolean(QStringLiteral("Settings\\LogFile"), defaultValue), expected);
    }

    void missingElementGivesDefaultAndEmptyElementItsEmptyText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no Settings element") << QByteArray("<Configuration/>") << "English";
        QTest::newRow("no Language element") << QByteArray("<Configuration><Settings/></Configuration>") << "English";
        QTest::newRow("empty Language element")
            << QByteArray("<Configuration><Settings><Language/></Settings></Configuration>") << "";
        QTest::newRow("Language element with an empty text")
            << QByteArray("<Configuration><Settings><Language></Language></Settings></Configuration>") << "";
    }

    void missingElementGivesDefaultAndEmptyElementItsEmptyText()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        WriteRaw(content);
        const XmlSettingsFile settings(SettingsPath());
        QCOMPARE(settings.ReadString(QStringLiteral("Settings\\Language"), QStringLiteral("English")), expected);
    }

    void brokenFileIsKeptAsideAndDefaultsUsed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not well-formed") << QByteArray("<Configuration><Settings><LogFile>TRUE</Settings>");
        QTest::newRow("foreign root element") << QByteArray("<Other><Settings><LogFile>TRUE</LogFile></Settings></Other>");
    }

    void brokenFileIsKeptAsideAndDefaultsUsed()
    {
        QFETCH(QByteArray, content);
        WriteRaw(content);
        XmlSettingsFile settings(SettingsPath());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Settings file OmbrelWEI.xml is .*kept as")));
        QCOMPARE(settings.ReadBoolean(QStringLiteral("Settings\\LogFile"), false), false);

        const QStringList kept = QDir(folder_->path()).entryList({QStringLiteral("OmbrelWEI.broken-*.xml")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QFile keptFile(folder_->filePath(kept.first()));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), content);

        // The next write starts a fresh, valid file and leaves the kept one alone.
        QVERIFY(settings.WriteString(QStringLiteral("Settings\\Language"), QStringLiteral("Deutsch")));
        QCOMPARE(settings.ReadString(QStringLiteral("Settings\\Language"), QString()), QStringLiteral("Deutsch"));
        QCOMPARE(QDir(folder_->path()).entryList({QStringLiteral("OmbrelWEI.broken-*.xml")}, QDir::Files).size(), 1);
    }

    void unsavableFileReportsFailure()
    {
        // The settings path is a folder: nothing can be saved there.
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("OmbrelWEI.xml")));
        XmlSettingsFile settings(SettingsPath());
        QVERIFY(!settings.WriteBoolean(QStringLiteral("Settings\\LogFile"), true));
        QVERIFY2(settings.ErrorString().startsWith(QStringLiteral("Cannot write the settings file ") + SettingsPath()),
                 qPrintable(settings.ErrorString()));
        QVERIFY(QFileInfo(SettingsPath()).isDir());
    }

    void readOnlyFileIsNotWritten()
    {
        // Marked read-only by the user: kept even where the system would let
        // the write through (the superuser may write any file).
        const QByteArray before("<?xml version=\"1.0\"?><Configuration><Settings><LogFile>FALSE</LogFile></Settings>"
                                "</Configuration>");
        WriteRaw(before);
        QVERIFY(QFile::setPermissions(SettingsPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        XmlSettingsFile settings(SettingsPath());
        const bool written = settings.WriteBoolean(QStringLiteral("Settings\\LogFile"), true);
        QVERIFY(QFile::setPermissions(SettingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(!written);
        QFile file(SettingsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void textValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "English";
        QTest::newRow("non-ASCII") << "Română";
        QTest::newRow("markup characters") << "<a & \"b\">";
    }

    void textValuesRoundTrip()
    {
        QFETCH(QString, value);
        XmlSettingsFile settings(SettingsPath());
        QVERIFY(settings.WriteString(QStringLiteral("Settings\\Language"), value));
        QCOMPARE(XmlSettingsFile(SettingsPath()).ReadString(QStringLiteral("Settings\\Language"), QString()), value);
    }

private:
    QString SettingsPath() const { return folder_->filePath(QStringLiteral("OmbrelWEI.xml")); }

    void WriteRaw(const QByteArray& content)
    {
        QFile file(SettingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_GUILESS_MAIN(TestXmlSettingsFile)
#include "tst_xml_settings_file.moc"
