#include "app/SystemFont.h"
#include "util/AppPaths.h"
#include "util/DiagnosticLog.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// A small form with the kinds of components the adaption meets.
struct SampleForm {
    QWidget form;
    QLabel* small = new QLabel(&form);
    QLabel* large = new QLabel(&form);
    QLabel* inherits = new QLabel(&form);
    QLabel* flaggedParentFont = new QLabel(&form);
    QLabel* jvLabel = new QLabel(&form);
    QTimer* timer = new QTimer(&form);

    SampleForm()
    {
        small->setObjectName(QStringLiteral("Small"));
        large->setObjectName(QStringLiteral("Large"));
        inherits->setObjectName(QStringLiteral("Inherits"));
        flaggedParentFont->setObjectName(QStringLiteral("Flagged"));
        jvLabel->setObjectName(QStringLiteral("JvLabel1"));
        timer->setObjectName(QStringLiteral("Timer1"));
        small->setFont(QFont(QStringLiteral("Tahoma"), 8));
        large->setFont(QFont(QStringLiteral("Tahoma"), 11));
        flaggedParentFont->setFont(QFont(QStringLiteral("Courier"), 6));
        flaggedParentFont->setProperty("parentfont", true);
        jvLabel->setFont(QFont(QStringLiteral("Tahoma"), 14));
    }
};

class TestSystemFont : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(folder_.isValid());
        apppaths::SetProgramFolderForTesting(folder_.path());
        diagnosticlog::ResetForTesting();
        diagnosticlog::SetLogEnabled(true);
    }

    void cleanup() { diagnosticlog::SetLogEnabled(false); }

    void largeDesktopFontIsCutToNinePoints()
    {
        SampleForm sample;
        const QString desktopFamily = QStringLiteral("DejaVu Sans");
        sample.form.setFont(QFont(desktopFamily, 10));
        ApplySystemFont(&sample.form);

        QCOMPARE(sample.form.font().pointSize(), 9);
        QCOMPARE(sample.form.font().family(), desktopFamily);
        // Own fonts take the desktop name and at least its size.
        QCOMPARE(sample.small->font().family(), desktopFamily);
        QCOMPARE(sample.small->font().pointSize(), 9);
        QCOMPARE(sample.large->font().family(), desktopFamily);
        QCOMPARE(sample.large->font().pointSize(), 11);
        // Components that follow the form font, or say so, are left alone.
        QCOMPARE(sample.inherits->font().pointSize(), 9);
        QCOMPARE(sample.flaggedParentFont->font().family(), QStringLiteral("Courier"));
        QCOMPARE(sample.flaggedParentFont->font().pointSize(), 6);
        // The credit label always ends in 8 points Arial.
        QCOMPARE(sample.jvLabel->font().family(), QStringLiteral("Arial"));
        QCOMPARE(sample.jvLabel->font().pointSize(), 8);

        QFile log(folder_.filePath(diagnosticlog::FileName));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith(": Inf - SystemFont: DejaVu Sans 9\r\n"));
    }

    void smallDesktopFontIsKept()
    {
        SampleForm sample;
        sample.form.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
        ApplySystemFont(&sample.form);
        QCOMPARE(sample.form.font().pointSize(), 7);
        QCOMPARE(sample.small->font().pointSize(), 8);
    }

    void parentFontSwitch_data()
    {
        QTest::addColumn<bool>("setOwnFont");
        QTest::addColumn<QVariant>("parentFontProperty");
        QTest::addColumn<bool>("follows");
        QTest::newRow("widget without its own font") << false << QVariant() << true;
        QTest::newRow("widget with its own font") << true << QVariant() << false;
        QTest::newRow("property says true") << true << QVariant(true) << true;
        QTest::newRow("property says false") << false << QVariant(false) << false;
    }

    void parentFontSwitch()
    {
        QFETCH(bool, setOwnFont);
        QFETCH(QVariant, parentFontProperty);
        QFETCH(bool, follows);
        QWidget form;
        QLabel label(&form);
        if (setOwnFont)
            label.setFont(QFont(QStringLiteral("Tahoma"), 12));
        if (parentFontProperty.isValid())
            label.setProperty("ParentFont", parentFontProperty);
        QCOMPARE(systemfont::FollowsParentFont(&label), follows);
    }

    void componentsWithoutFontOrParentFontAreTreatedAsOwnFonts()
    {
        QAction action(nullptr);
        QVERIFY(!systemfont::FollowsParentFont(&action));
        QTimer timer;
        QVERIFY(!systemfont::FollowsParentFont(&timer));
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(TestSystemFont)
#include "tst_system_font.moc"
