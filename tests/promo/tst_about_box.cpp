// The About box: its components and texts, its Close button as the only way
// out, and the links it opens through the desktop's opener.
#include "promo/HotLink.h"
#include "promo/Label3D.h"
#include "promo/TAboutBox.h"
#include "support/FakeOpener.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        opener_ = std::make_unique<FakeOpener>();
        QVERIFY(opener_->IsReady());
        site_.set("OMBREL_WEB_SITE", QByteArray());
    }

    void cleanup() { opener_.reset(); }

    void boxIsAFixedDialogWithoutCloseBox()
    {
        TAboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About ..."));
        QCOMPARE(box.size(), QSize(324, 308));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QVERIFY(!box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!box.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!box.windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
        QVERIFY(box.windowFlags().testFlag(Qt::WindowTitleHint));
    }

    void componentsShowTheirTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label3D2") << "Label3D2" << "Ombrel Win Experience Index";
        QTest::newRow("Label3D3") << "Label3D3" << "Developed by Ombrel Software";
        QTest::newRow("Label3D1") << "Label3D1" << "Version 7.22.06";
        QTest::newRow("Label1") << "Label1" << "Released on 6 October 2023";
        QTest::newRow("Label13") << "Label13" << "";
        QTest::newRow("Label2") << "Label2" << "Support E-mail :";
        QTest::newRow("JvHotLink3") << "JvHotLink3" << "support@ombrel.example";
        QTest::newRow("Label4") << "Label4" << "Forum :";
        QTest::newRow("JvLabel1") << "JvLabel1" << "www.ombrel.example/forum";
        QTest::newRow("Label3") << "Label3" << "HomePage :";
        QTest::newRow("JvHotLink1") << "JvHotLink1" << "www.ombrel.example";
        QTest::newRow("SpeedButton2") << "SpeedButton2" << "Close";
    }

    void componentsShowTheirTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TAboutBox box;
        QObject* component = box.findChild<QWidget*>(name);
        QVERIFY2(component, qPrintable(name));
        QCOMPARE(component->property("text").toString(), text);
    }

    void pageBannerAndCloseButtonStandInPlace()
    {
        TAboutBox box;
        QCOMPARE(box.PageControl1->geometry(), QRect(0, 0, 324, 264));
        QCOMPARE(box.PageControl1->count(), 1);
        QCOMPARE(box.PageControl1->tabText(0), QStringLiteral("Ombrel Win Experience Index"));
        QCOMPARE(box.PageControl1->currentWidget(), box.TabSheet1);
        QCOMPARE(box.Image3->size(), QSize(316, 73));
        QVERIFY(!box.Image3->pixmap().isNull());
        QVERIFY(box.Label3D2->geometry().intersects(box.Image3->geometry()));
        QCOMPARE(box.SpeedButton2->size(), QSize(87, 27));
        QVERIFY(box.SpeedButton2->autoRaise());
        QVERIFY(!box.SpeedButton2->icon().isNull());
        const int leftGap = box.SpeedButton2->x();
        const int rightGap = box.width() - box.SpeedButton2->geometry().right() - 1;
        QVERIFY2(qAbs(leftGap - rightGap) <= 1, qPrintable(QStringLiteral("%1 %2").arg(leftGap).arg(rightGap)));
        QVERIFY(box.SpeedButton2->y() >= 264);
    }

    void closeButtonEndsTheModalBox()
    {
        TAboutBox box;
        bool clicked = false;
        QTimer::singleShot(0, &box, [&] {
            clicked = QApplication::activeModalWidget() == &box;
            box.SpeedButton2->click();
        });
        box.exec();
        QVERIFY(clicked);
        QVERIFY(!box.isVisible());
    }

    void linksOpenTheirAddresses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("support mail") << "JvHotLink3" << "mailto:support@ombrel.example";
        QTest::newRow("forum") << "JvLabel1" << "https://www.ombrel.example/forum/";
        QTest::newRow("home page") << "JvHotLink1" << "https://www.ombrel.example/wei/";
        QTest::newRow("banner") << "Image3" << "https://www.ombrel.example/wei/";
        QTest::newRow("banner title") << "Label3D2" << "https://www.ombrel.example/wei/";
    }

    void linksOpenTheirAddresses()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        TAboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto* link = box.findChild<QWidget*>(name);
        QVERIFY(link);
        QTest::mouseClick(link, Qt::LeftButton);
        OMBREL_VERIFY_OPENED_ONLY(*opener_, QStringList{address});
    }

    void hotLinksTurnBlueAndUnderlinedUnderThePointer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("JvHotLink3") << "JvHotLink3";
        QTest::newRow("JvLabel1") << "JvLabel1";
        QTest::newRow("JvHotLink1") << "JvHotLink1";
    }

    void hotLinksTurnBlueAndUnderlinedUnderThePointer()
    {
        QFETCH(QString, name);
        TAboutBox box;
        auto* link = box.findChild<HotLink*>(name);
        QVERIFY(link);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->font().family(), QStringLiteral("Arial"));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(!link->font().underline());

        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        QVERIFY(link->font().underline());

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(!link->font().underline());
    }

    void controlsHaveScreenReaderNames()
    {
        TAboutBox box;
        for (QWidget* control : QList<QWidget*>{box.SpeedButton2, box.Image3, box.JvHotLink3, box.JvLabel1,
                                                box.JvHotLink1, box.Label3D2}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
        }
        // A link is named by the address it shows.
        QCOMPARE(QAccessible::queryAccessibleInterface(box.JvHotLink3)->text(QAccessible::Name),
                 QStringLiteral("support@ombrel.example"));
    }

private:
    std::unique_ptr<FakeOpener> opener_;
    EnvironmentOverride site_;
};

QTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
