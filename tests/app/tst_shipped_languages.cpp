#include "AppTestSupport.h"

#include "app/TWEI_Form.h"
#include "settings/IniFileService.h"
#include "settings/LanguageCatalogue.h"
#include "settings/LanguageFiles.h"
#include "util/AppPaths.h"
#include "util/PropertyAccess.h"

#include <QAction>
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

private:
    QTemporaryDir folder_;
};

OMBREL_WINDOW_TEST_MAIN(TestShippedLanguages)
#include "tst_shipped_languages.moc"
