// The update dialog, driven as a user drives it: its command links and their
// numbers, the default link, the ways out it refuses, the verification box,
// line breaks and plain text, its size and place, and the address each link
// opens. The shell's opener is replaced, through $PATH, by a script that
// records the addresses it is given.
#include "platform/platform.h"
#include "support/FakeOpener.h"
#include "update/UpdateDialog.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

const QString ProductName = QStringLiteral("Ombrel Win Experience Index");
const QString Title = QStringLiteral("Version 7.23.00 is available");
const QString Message = QStringLiteral("The new version measures the disk faster.");
const QString HistoryLink = QStringLiteral("https://www.ombrel.example/history");
const QString DownloadLink = QStringLiteral("https://www.ombrel.example/download/setup.exe");
const QString VerificationText = QStringLiteral("Don`t show this message again for 1 week");
const QStringList ButtonsWithDownload = {"Check version history", "Download latest version", "Close"};
const QStringList ButtonsWithoutDownload = {"Check version history", "Close"};

// What ShowUpdateDialog is asked to show.
struct UpdateRequest {
    QString productName = ProductName;
    QString title = Title;
    QString message = Message;
    QMessageBox::Icon icon = QMessageBox::Information;
    bool forced = false;
    QString downloadLink = DownloadLink;
    QString historyLink = HistoryLink;
    QWidget* owner = nullptr;
};

using UserActions = std::function<void(TUpdateDialog&)>;

// Calls ShowUpdateDialog; `user` acts on the dialog once it shows and ends it
// with one of its command links. Returns ShowUpdateDialog's result.
bool RunUpdateDialog(const UpdateRequest& request, const UserActions& user)
{
    QTimer::singleShot(0, qApp, [user] {
        auto* dialog = qobject_cast<TUpdateDialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no modal update dialog is shown");
        user(*dialog);
        const bool stillOpen = dialog->isVisible();
        if (stillOpen)
            dialog->done(TUpdateDialog::NoButtonId);  // so that the test goes on
        QVERIFY2(!stillOpen, "the dialog is still open after the user's last action");
    });
    return ShowUpdateDialog(request.productName, request.title, request.message, request.icon, request.forced,
                            request.downloadLink, request.historyLink, request.owner);
}

void Press(TUpdateDialog& dialog, int id)
{
    QCommandLinkButton* button = dialog.Buttons().value(id - TUpdateDialog::HistoryButtonId);
    QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(id)));
    QTest::mouseClick(button, Qt::LeftButton);
}

void PressLast(TUpdateDialog& dialog)
{
    Press(dialog, TUpdateDialog::HistoryButtonId + int(dialog.Buttons().size()) - 1);
}

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QStringList Texts(const QList<QCommandLinkButton*>& buttons)
{
    QStringList texts;
    for (const QCommandLinkButton* button : buttons)
        texts.append(button->text());
    return texts;
}

}  // namespace

class TestUpdateDialog : public QObject {
    Q_OBJECT

private slots:
    void init();

    void commandLinksFollowDownloadLink_data();
    void commandLinksFollowDownloadLink();
    void enterPressesHistoryLink_data();
    void enterPressesHistoryLink();
    void onlyCommandLinksEndIt_data();
    void onlyCommandLinksEndIt();
    void verificationBoxAndForcedContent_data();
    void verificationBoxAndForcedContent();
    void backslashNBreaksLines_data();
    void backslashNBreaksLines();
    void textsArePlain();
    void controlsAreNamedForScreenReaders_data();
    void controlsAreNamedForScreenReaders();
    void sizeFollowsContent();
    void placement_data();
    void placement();
    void opensChosenWebAddressOnly_data();
    void opensChosenWebAddressOnly();

private:
    void VerifyOpenedOnly(const QString& expected);

    std::unique_ptr<FakeOpener> opener_;
};

// Every test's openings go to a recording stand-in of its own, never to a
// real browser, so that a late opening of one test cannot show up in another.
void TestUpdateDialog::init()
{
    opener_.reset();  // the last test's stand-in puts $PATH back first
    opener_ = std::make_unique<FakeOpener>();
    QVERIFY(opener_->IsReady());
}

// `expected` (none when empty) is the only address opened since the test
// began.
void TestUpdateDialog::VerifyOpenedOnly(const QString& expected)
{
    OMBREL_VERIFY_OPENED_ONLY(*opener_, expected.isEmpty() ? QStringList() : QStringList{expected});
}

// ---------------------------------------------------------------------------

void TestUpdateDialog::commandLinksFollowDownloadLink_data()
{
    QTest::addColumn<QString>("downloadLink");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("download offered") << DownloadLink << ButtonsWithDownload;
    QTest::newRow("no download") << QString() << ButtonsWithoutDownload;
}

void TestUpdateDialog::commandLinksFollowDownloadLink()
{
    QFETCH(QString, downloadLink);
    QFETCH(QStringList, texts);
    UpdateRequest request;
    request.downloadLink = downloadLink;
    request.historyLink.clear();  // nothing to open
    RunUpdateDialog(request, [&](TUpdateDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), ProductName);
        QCOMPARE(dialog.InstructionLabel()->text(), Title);
        QCOMPARE(dialog.ContentLabel()->text(), Message);
        QCOMPARE(Texts(dialog.Buttons()), texts);
        for (int index = 0; index < dialog.Buttons().size(); ++index) {
            QCommandLinkButton* button = dialog.Buttons().at(index);
            QVERIFY(button->isVisible());
            QCOMPARE(dialog.ButtonId(button), TUpdateDialog::HistoryButtonId + index);
        }
        QCOMPARE(dialog.ButtonId(dialog.VerificationCheckBox()), TUpdateDialog::NoButtonId);
        PressLast(dialog);
        QCOMPARE(dialog.Result(), TUpdateDialog::HistoryButtonId + int(texts.size()) - 1);
    });
}

void TestUpdateDialog::enterPressesHistoryLink_data()
{
    QTest::addColumn<bool>("focusOnCheckBox");
    QTest::addColumn<int>("key");
    QTest::newRow("Return on the focused link") << false << int(Qt::Key_Return);
    QTest::newRow("Enter on the focused link") << false << int(Qt::Key_Enter);
    QTest::newRow("Return with the check box focused") << true << int(Qt::Key_Return);
}

// The first link is the default: it has the focus when the dialog opens, and
// Enter presses it even where the focus has gone to the check box.
void TestUpdateDialog::enterPressesHistoryLink()
{
    QFETCH(bool, focusOnCheckBox);
    QFETCH(int, key);
    RunUpdateDialog(UpdateRequest(), [&](TUpdateDialog& dialog) {
        QCommandLinkButton* history = dialog.Buttons().first();
        QVERIFY(history->isDefault());
        QCOMPARE(dialog.focusWidget(), history);
        if (focusOnCheckBox) {
            dialog.VerificationCheckBox()->setFocus();
            QCOMPARE(dialog.focusWidget(), dialog.VerificationCheckBox());
        }
        QTest::keyClick(dialog.focusWidget(), Qt::Key(key));
        QCOMPARE(dialog.Result(), TUpdateDialog::HistoryButtonId);
    });
    VerifyOpenedOnly(HistoryLink);
}

void TestUpdateDialog::onlyCommandLinksEndIt_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close()") << "close()";
    QTest::newRow("window manager's close request (Alt+F4, close box)") << "window close event";
    QTest::newRow("reject()") << "reject()";
}

void TestUpdateDialog::onlyCommandLinksEndIt()
{
    QFETCH(QString, attempt);
    RunUpdateDialog(UpdateRequest(), [&](TUpdateDialog& dialog) {
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        if (attempt == QLatin1String("Escape")) {
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        } else if (attempt == QLatin1String("close()")) {
            QVERIFY(!dialog.close());
        } else if (attempt == QLatin1String("window close event")) {
            QCloseEvent event;
            QCoreApplication::sendEvent(dialog.windowHandle(), &event);
            QVERIFY(!event.isAccepted());
        } else {
            dialog.reject();
        }
        QCoreApplication::processEvents();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Result(), TUpdateDialog::NoButtonId);
        PressLast(dialog);
        QCOMPARE(dialog.Result(), TUpdateDialog::HistoryButtonId + 2);
    });
    VerifyOpenedOnly(QString());
}

void TestUpdateDialog::verificationBoxAndForcedContent_data()
{
    QTest::addColumn<bool>("forced");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("result");
    QTest::newRow("box left unticked") << false << false << Message << false;
    QTest::newRow("box ticked") << false << true << Message << true;
    QTest::newRow("forced: no box, a blank line and the request to update")
        << true << false << Message + "\n\nPlease update now to a newer version of " + ProductName + "." << false;
}

void TestUpdateDialog::verificationBoxAndForcedContent()
{
    QFETCH(bool, forced);
    QFETCH(bool, tick);
    QFETCH(QString, content);
    QFETCH(bool, result);
    UpdateRequest request;
    request.forced = forced;
    const bool ticked = RunUpdateDialog(request, [&](TUpdateDialog& dialog) {
        QCOMPARE(dialog.ContentLabel()->text(), content);
        QCheckBox* box = dialog.VerificationCheckBox();
        if (forced) {
            QVERIFY(!box || !box->isVisible());
        } else {
            QVERIFY(box && box->isVisible());
            QCOMPARE(box->text(), VerificationText);
            QVERIFY(!box->isChecked());
        }
        if (tick) {
            // On the box's square, as the user clicks it.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
            QVERIFY(box->isChecked());
        }
        PressLast(dialog);
    });
    QCOMPARE(ticked, result);
}

void TestUpdateDialog::backslashNBreaksLines_data()
{
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("shownMessage");
    QTest::newRow("in the main instruction") << ProductName << "Version 7.23.00\\nis available" << Message
                                             << "Version 7.23.00\nis available" << Message;
    QTest::newRow("in the content, twice") << ProductName << Title << "First line\\nsecond\\n\\nthird" << Title
                                           << "First line\nsecond\n\nthird";
    QTest::newRow("carriage return and line feed") << ProductName << Title << "One\r\nTwo" << Title << "One\nTwo";
    QTest::newRow("other backslashes stay") << ProductName << "1\\2\\" << "a\\tb\\\\" << "1\\2\\"
                                            << "a\\tb\\\\";
    QTest::newRow("in the window title") << "Ombrel\\nWEI" << Title << Message << Title << Message;
}

void TestUpdateDialog::backslashNBreaksLines()
{
    QFETCH(QString, productName);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, shownTitle);
    QFETCH(QString, shownMessage);
    TUpdateDialog dialog(productName, title, message, QMessageBox::Information, false, true);
    QCOMPARE(dialog.windowTitle(), QString(productName).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    QCOMPARE(dialog.InstructionLabel()->text(), shownTitle);
    QCOMPARE(dialog.ContentLabel()->text(), shownMessage);
}

// A reply may hold markup characters: they are shown, not interpreted.
void TestUpdateDialog::textsArePlain()
{
    const QString title = QStringLiteral("<b>7.23</b> is out");
    const QString message = QStringLiteral("Versions <7.22 lack the <i>disk</i> test");
    TUpdateDialog dialog(ProductName, title, message, QMessageBox::Information, false, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(AccessibleName(dialog.InstructionLabel()), title);
    QCOMPARE(AccessibleName(dialog.ContentLabel()), message);
}

void TestUpdateDialog::controlsAreNamedForScreenReaders_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("iconName");
    QTest::newRow("information") << int(QMessageBox::Information) << "Information";
    QTest::newRow("warning") << int(QMessageBox::Warning) << "Warning";
    QTest::newRow("critical") << int(QMessageBox::Critical) << "Error";
    QTest::newRow("question") << int(QMessageBox::Question) << "Question";
}

// The icon is drawn and named; every other control is named by what it shows.
void TestUpdateDialog::controlsAreNamedForScreenReaders()
{
    QFETCH(int, icon);
    QFETCH(QString, iconName);
    TUpdateDialog dialog(ProductName, Title, Message, QMessageBox::Icon(icon), false, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.IconLabel()->isVisible());
    QVERIFY(!dialog.IconLabel()->pixmap().isNull());
    QCOMPARE(AccessibleName(dialog.IconLabel()), iconName);

    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label != dialog.IconLabel() && label->isVisible())
            QCOMPARE(AccessibleName(label), label->text());
    }
    int namedButtons = 0;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        QCOMPARE(AccessibleName(button), button->text());
        ++namedButtons;
    }
    QCOMPARE(namedButtons, 4);  // three command links and the check box
    QCOMPARE(AccessibleName(&dialog), ProductName);
}

// Short texts give a small dialog; long ones wrap within a limited width, and
// nothing is cut off.
void TestUpdateDialog::sizeFollowsContent()
{
    const QString longMessage = QStringLiteral("This version measures the disk faster, draws the chart in your colours and "
                                               "speaks five more languages. ")
                                    .repeated(4);
    TUpdateDialog shortDialog(ProductName, QStringLiteral("New"), QStringLiteral("Get it."), QMessageBox::Information,
                              false, true);
    TUpdateDialog longDialog(ProductName, Title, longMessage, QMessageBox::Information, false, true);
    for (TUpdateDialog* dialog : {&shortDialog, &longDialog}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY2(dialog->width() <= 600, qPrintable(QString::number(dialog->width())));
        QLabel* content = dialog->ContentLabel();
        QVERIFY(content->height() >= content->heightForWidth(content->width()));
        QWidget* lowest = dialog->VerificationCheckBox();
        QVERIFY(lowest->mapTo(dialog, QPoint(0, lowest->height())).y() <= dialog->height());
        for (QCommandLinkButton* button : dialog->Buttons())
            QVERIFY(button->height() >= button->heightForWidth(button->width()));
    }
    QVERIFY(shortDialog.width() < longDialog.width());
    const int lineHeight = QFontMetrics(longDialog.ContentLabel()->font()).lineSpacing();
    QVERIFY(longDialog.ContentLabel()->height() >= 3 * lineHeight);
}

void TestUpdateDialog::placement_data()
{
    QTest::addColumn<bool>("withOwner");
    QTest::newRow("centred over its owner") << true;
    QTest::newRow("centred on the screen without owner") << false;
}

void TestUpdateDialog::placement()
{
    QFETCH(bool, withOwner);
    QWidget owner;
    const QRect screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    owner.setGeometry(screenArea.left() + 10, screenArea.top() + 20, screenArea.width() * 3 / 4,
                      screenArea.height() * 3 / 4);
    if (withOwner) {
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    const QPoint expectedCentre = withOwner ? owner.frameGeometry().center() : screenArea.center();
    UpdateRequest request;
    request.owner = withOwner ? &owner : nullptr;
    request.historyLink.clear();
    RunUpdateDialog(request, [&](TUpdateDialog& dialog) {
        // The dialog may be moved into place once it shows.
        QTRY_VERIFY2((dialog.frameGeometry().center() - expectedCentre).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("centred at %1, %2")
                                    .arg(dialog.frameGeometry().center().x())
                                    .arg(dialog.frameGeometry().center().y())));
        Press(dialog, TUpdateDialog::HistoryButtonId);
    });
}

void TestUpdateDialog::opensChosenWebAddressOnly_data()
{
    QTest::addColumn<QString>("historyLink");
    QTest::addColumn<QString>("downloadLink");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QString>("opened");
    QTest::newRow("history") << HistoryLink << DownloadLink << 100 << HistoryLink;
    QTest::newRow("download") << HistoryLink << DownloadLink << 101 << DownloadLink;
    QTest::newRow("close of three") << HistoryLink << DownloadLink << 102 << QString();
    QTest::newRow("close of two") << HistoryLink << QString() << 101 << QString();
    QTest::newRow("history without download") << HistoryLink << QString() << 100 << HistoryLink;
    QTest::newRow("plain http, any case") << "HTTP://www.ombrel.example/h" << QString() << 100
                                          << "HTTP://www.ombrel.example/h";
    QTest::newRow("empty history") << QString() << DownloadLink << 100 << QString();
    QTest::newRow("file address") << "file:///etc/passwd" << DownloadLink << 100 << QString();
    QTest::newRow("file path") << "/etc/passwd" << DownloadLink << 100 << QString();
    QTest::newRow("script") << "javascript:alert(1)" << DownloadLink << 100 << QString();
    QTest::newRow("mail as history") << "mailto:x@y" << DownloadLink << 100 << QString();
    QTest::newRow("mail as download") << HistoryLink << "mailto:x@y" << 101 << QString();
    QTest::newRow("blank before the scheme") << " https://www.ombrel.example/" << QString() << 100 << QString();
}

void TestUpdateDialog::opensChosenWebAddressOnly()
{
    QFETCH(QString, historyLink);
    QFETCH(QString, downloadLink);
    QFETCH(int, pressed);
    QFETCH(QString, opened);
    UpdateRequest request;
    request.historyLink = historyLink;
    request.downloadLink = downloadLink;
    RunUpdateDialog(request, [&](TUpdateDialog& dialog) { Press(dialog, pressed); });
    VerifyOpenedOnly(opened);
}

QTEST_MAIN(TestUpdateDialog)
#include "tst_update_dialog.moc"
