// The Debian package that CPack makes of the build: its name, its fields,
// the dependencies dpkg-shlibdeps found, and that it holds the installed
// program and nothing of the build's tests, benchmarks or libraries.
#include "InstallTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestDebianPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "file"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/bootstrap installs it)").arg(tool)));
        QVERIFY(folder_.isValid());
        const RunResult pack = RunToEnd(QStringLiteral(OMBREL_CPACK),
                                        {QStringLiteral("--config"), QStringLiteral(OMBREL_BUILD_DIR "/CPackConfig.cmake"),
                                         QStringLiteral("-B"), folder_.path()});
        QVERIFY2(pack.finished && pack.exitCode == 0, qPrintable(pack.output));
        const RunResult architecture = RunToEnd(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        QVERIFY(architecture.finished && architecture.exitCode == 0);
        const QStringList debs = QDir(folder_.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs, QStringList{QStringLiteral("ombrel-wei_" OMBREL_VERSION "_") + architecture.output.trimmed()
                                   + QStringLiteral(".deb")});
        deb_ = folder_.filePath(debs.first());
        contents_ = Contents();
    }

    void fieldsDescribeThePackage_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("name") << "Package" << "^ombrel-wei$";
        QTest::newRow("version") << "Version" << "^" OMBREL_VERSION "$";
        QTest::newRow("maintainer") << "Maintainer" << "^Ombrel <support@ombrel\\.example>$";
        QTest::newRow("section") << "Section" << "^utils$";
        QTest::newRow("homepage") << "Homepage" << "^https://www\\.ombrel\\.example$";
        QTest::newRow("summary and text") << "Description" << "^Rate your computer.*\\n .*Ombrel WEI measures";
    }

    void fieldsDescribeThePackage()
    {
        QFETCH(QString, field);
        QFETCH(QString, pattern);
        const QString value = Field(field);
        QVERIFY2(QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(value).hasMatch(),
                 qPrintable(field + QStringLiteral(": ") + value));
    }

    // What the program and the tool link comes from dpkg-shlibdeps; the
    // plugins that Qt loads at run time are named by hand.
    void dependsOnWhatTheProgramsLoad_data()
    {
        QTest::addColumn<QString>("package");
        for (const char* package : {"libqt6webenginewidgets6", "libqt6webenginecore6", "libqt6charts6", "libqt6widgets6",
                                    "libqt6xml6", "libqt6network6", "libsqlite3-0", "libssl3", "zlib1g", "libegl1",
                                    "qt6-qpa-plugins", "libqt6svg6"})
            QTest::newRow(package) << package;
    }

    void dependsOnWhatTheProgramsLoad()
    {
        QFETCH(QString, package);
        const QStringList depends = Field(QStringLiteral("Depends")).split(QStringLiteral(", "));
        const QRegularExpression entry(QStringLiteral("^%1( \\(.*\\))?$").arg(QRegularExpression::escape(package)));
        QVERIFY2(!depends.filter(entry).isEmpty(), qPrintable(depends.join(QStringLiteral(", "))));
    }

    void holdsTheInstalledProgram_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << "./usr/bin/OmbrelWEI";
        QTest::newRow("assessment tool") << "./usr/lib/ombrel-wei/winsat";
        QTest::newRow("template") << "./usr/lib/ombrel-wei/OmbrelWEI.dll";
        QTest::newRow("English") << "./usr/lib/ombrel-wei/Languages/English.lng";
        QTest::newRow("desktop entry") << "./usr/share/applications/" OMBREL_APP_ID ".desktop";
        QTest::newRow("metadata") << "./usr/share/metainfo/" OMBREL_APP_ID ".metainfo.xml";
        QTest::newRow("icon") << "./usr/share/icons/hicolor/scalable/apps/" OMBREL_APP_ID ".svg";
        QTest::newRow("manual page") << "./usr/share/man/man1/OmbrelWEI.1.gz";
    }

    void holdsTheInstalledProgram()
    {
        QFETCH(QString, path);
        QVERIFY2(contents_.contains(path), qPrintable(contents_.join(QLatin1Char('\n'))));
    }

    void holdsNothingOfTheBuildItself()
    {
        QVERIFY(!contents_.isEmpty());
        const QRegularExpression foreign(QStringLiteral("\\.(a|h|o|cmake)$|/include/|/tst_|/bench|fuzz|mktemplate"
                                                        "|^\\./(?!usr/)"));
        QCOMPARE(contents_.filter(foreign), QStringList());
    }

private:
    QString Field(const QString& name)
    {
        const RunResult result = RunToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, name});
        return result.exitCode == 0 ? result.output.trimmed() : QString();
    }

    // The package's paths, one entry each ("./usr/bin/OmbrelWEI").
    QStringList Contents()
    {
        const RunResult listing = RunToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb_});
        QStringList paths;
        const QRegularExpression path(QStringLiteral("\\s(\\./\\S*)$"), QRegularExpression::MultilineOption);
        for (auto it = path.globalMatch(listing.output); it.hasNext();)
            paths.append(it.next().captured(1));
        return paths;
    }

    QTemporaryDir folder_;
    QString deb_;
    QStringList contents_;
};

QTEST_MAIN(TestDebianPackage)
#include "tst_debian_package.moc"
