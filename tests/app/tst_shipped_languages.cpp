#include "AppTestSupport.h"

#include "app/TWEI_Form.h"
#include "settings/IniFileService.h"
#include "settings/LanguageCatalogue.h"
#include "settings/LanguageFiles.h"
#include "util/AppPaths.h"
#include "util/PropertyAccess.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString ShippedFolder = QStringLiteral(OMBREL_SOURCE_DIR "/resources/Languages/");

QStringList ShippedFiles()
{
    return QDir(ShippedFolder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
}

// The main window's components that have a caption at design.
QStringList MainWindowCaptionKeys(TWEI_Form& window)
{
    QStringList keys;
    for (QObject* component : propertyaccess::NamedComponents(&window)) {
        const auto property = languagefiles::CaptionProperty(component);
        if (property && !component->property(property->constData()).toString().isEmpty())
            keys.append(component->objectName());
    }
    return keys;
}

}  // namespace

class TestShippedLanguages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        apppaths::SetProgramFolderForTesting(folder_.path());
        qputenv("OMBREL_WINDOWS_DIR", folder_.path().toUtf8());
        QVERIFY(InstallTemplate(folder_.path()));
        QVERIFY(UseTestOsRelease(folder_.path()));
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("Languages")));
        for (const QString& file : ShippedFiles())
            QVERIFY(QFile::copy(ShippedFolder + file, folder_.filePath(QStringLiteral("Languages/") + file)));
        QVERIFY(ShippedFiles().contains(QStringLiteral("English.lng")));
        QVERIFY(ShippedFiles().size() >= 5);
    }

    void everyFileCoversEveryKey_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : ShippedFiles())
            QTest::newRow(qPrintable(file)) << file;
    }

    void everyFileCoversEveryKey()
    {
        QFETCH(QString, file);
        TWEI_Form window;
        const IniFileService language(ShippedFolder + file);
        QStringList missing;
        for (const QString& key : MainWindowCaptionKeys(window)) {
            if (!language.ValueExists(languagecatalogue::MainWindowSection, key))
                missing.append(QStringLiteral("MainWindow/") + key);
        }
        for (const QString& key : languagecatalogue::ProgressCaptionKeys()) {
            if (language.ReadString(languagecatalogue::ProgressSection, key, QString()).isEmpty())
                missing.append(QStringLiteral("Progress/") + key);
        }
        for (const QString& message : languagecatalogue::Messages()) {
            if (language.ReadString(languagecatalogue::MessagesSection, message, QString()).isEmpty())
                missing.append(QStringLiteral("Messages/") + message);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }

    void nonAsciiFilesAreUtf16WithAByteOrderMark_data() { everyFileCoversEveryKey_data(); }

    void nonAsciiFilesAreUtf16WithAByteOrderMark()
    {
        QFETCH(QString, file);
        QFile bytes(ShippedFolder + file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        const bool ascii = std::all_of(content.begin(), content.end(), [](char c) { return (c & 0x80) == 0; });
        QVERIFY2(ascii || content.startsWith("\xFF\xFE"), qPrintable(file));
    }

    void eachLanguageTranslatesTheMainWindow_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& file : ShippedFiles()) {
            if (file != QLatin1String("English.lng"))
                QTest::newRow(qPrintable(file)) << file.chopped(4);
        }
    }

    void eachLanguageTranslatesTheMainWindow()
    {
        QFETCH(QString, language);
        TWEI_Form window;
        const QString english = window.Label3->text();
        const QString close = window.Button3->text();
        const QString menu = window.ExportasJPEGImage1->text();
        window.LoadLanguage(&window, languagecatalogue::MainWindowSection, language);
        QVERIFY(window.Label3->text() != english);
        QVERIFY(window.Button3->text() != close);
        QVERIFY(window.ExportasJPEGImage1->text() != menu);
        CurrentLanguage = language;
        QVERIFY(window.Translate(QStringLiteral("Rate this computer")) != QStringLiteral("Rate this computer"));
        QVERIFY(window.Translate(QStringLiteral("Your scores are current. Last update:")).endsWith(QLatin1Char(':')));
    }

    void linuxLinesInEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& file : ShippedFiles())
            QTest::newRow(qPrintable(file)) << file.chopped(4);
    }

    // On Linux without a simulated Windows the system line names the
    // distribution after the language's own sentence, the scale line reads
    // 1.0 to 9.9, and the caption names Linux: at the start (in English) and
    // after picking the language.
    void linuxLinesInEachLanguage()
    {
        QFETCH(QString, language);
        const ScopedEnv linuxAsItIs("OMBREL_WINDOWS_VERSION", QByteArray());
        const QString settings = folder_.filePath(QStringLiteral("OmbrelWEI.xml"));
        QFile::remove(settings);
        const QString sentence = QStringLiteral("The operating system running on your computer is");
        const QString scale =
            QStringLiteral("The Windows Experience Index assesses key system components on a scale of 1.0 to 9.9.");
        const QString caption = QStringLiteral("Ombrel Win Experience Index - Get back the Windows Experience Index on Linux");
        const IniFileService english(ShippedFolder + QStringLiteral("English.lng"));
        const IniFileService translated(ShippedFolder + language + QStringLiteral(".lng"));

        TWEI_Form window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.Label4->text(),
                 english.ReadString(languagecatalogue::MessagesSection, sentence, QString()) + QLatin1Char(' ')
                     + TestDistribution);
        QCOMPARE(window.Label2->text(), english.ReadString(languagecatalogue::MessagesSection, scale, QString()));
        QCOMPARE(window.windowTitle(), caption);

        const int index = window.lang_combo->findText(language);
        QVERIFY(index >= 0);
        window.lang_combo->setCurrentIndex(index);
        emit window.lang_combo->activated(index);
        QFile::remove(settings);

        const QString translatedSentence = translated.ReadString(languagecatalogue::MessagesSection, sentence, QString());
        QVERIFY(!translatedSentence.isEmpty());
        QCOMPARE(window.Label4->text(), translatedSentence + QLatin1Char(' ') + TestDistribution);
        QVERIFY2(!window.Label4->text().contains(QStringLiteral("Windows")), qPrintable(window.Label4->text()));
        QCOMPARE(window.Label2->text(), translated.ReadString(languagecatalogue::MessagesSection, scale, QString()));
        QCOMPARE(window.windowTitle(), caption);
    }

private:
    QTemporaryDir folder_;
};

OMBREL_WINDOW_TEST_MAIN(TestShippedLanguages)
#include "tst_shipped_languages.moc"
