// The version check as the program entry runs it: the real request, registry,
// dialog and quit request, against a server on 127.0.0.1.
#include "LocalHttpServer.h"
#include "platform/registry.h"
#include "support/EnvironmentOverride.h"
#include "support/FakeOpener.h"
#include "update/StartupVersionCheck.h"
#include "update/VersionCheck.h"
#include "util/Termination.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString ProductName = QStringLiteral("Ombrel Win Experience Index");
const QString RegistryName = QStringLiteral("Ombrel WEI Startup Test");

QByteArray Reply(const char* minimum, const char* latest)
{
    return QByteArray("{\"MinVersion\":\"") + minimum + "\",\"LatestVersion\":\"" + latest
           + "\",\"Link\":\"https://www.ombrel.example/history\",\"LinkDownload\":\"\","
             "\"Message\":\"News\",\"Title\":\"Update available\"}";
}

// Answers the update dialog when it opens: ticks its box when asked, then
// presses the button with the given text. Remembers whether it saw one.
class DialogAnswerer {
public:
    DialogAnswerer(QString buttonText, bool tick) : buttonText_(std::move(buttonText)), tick_(tick)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(10);
    }
    bool Seen() const { return seen_; }
    bool HadCheckBox() const { return hadCheckBox_; }

private:
    void Answer()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen_ = true;
        const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
        hadCheckBox_ = !boxes.isEmpty() && boxes.first()->isVisible();
        if (tick_ && hadCheckBox_)
            boxes.first()->setChecked(true);
        for (QCommandLinkButton* button : dialog->findChildren<QCommandLinkButton*>()) {
            if (button->text() == buttonText_) {
                button->click();
                return;
            }
        }
    }

    QString buttonText_;
    bool tick_;
    QTimer timer_;
    bool seen_ = false;
    bool hadCheckBox_ = false;
};

class CloseCounter : public QWidget {
public:
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        QWidget::closeEvent(event);
    }
};

std::optional<std::uint32_t> StoredCheckTime()
{
    platform::registry::Key key;
    platform::registry::Value value;
    if (!key.open(platform::registry::CurrentUser, u"Software\\" + RegistryName.toStdU16String(),
                  platform::registry::Access::Read, false)
        || !key.readValue(u"CheckVersionTime", value))
        return std::nullopt;
    return value.dword;
}

}  // namespace

class TestStartupVersionCheck : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        environment_ = std::make_unique<EnvironmentOverride>();
        environment_->set("OMBREL_REGISTRY_DB", QFile::encodeName(folder_->filePath(QStringLiteral("registry.db"))));
        // Links the dialog opens go to a stand-in of the desktop's opener.
        opener_ = std::make_unique<FakeOpener>();
        QVERIFY(opener_->IsReady());
        termination::ResetForTesting();
    }

    void cleanup()
    {
        opener_.reset();
        environment_.reset();
        termination::ResetForTesting();
    }

    void tickedBoxSilencesTheNextStartsForAWeek()
    {
        LocalHttpServer server([](const HttpRequest&) { return HttpResponse(200, Reply("7.0.0", "7.23.00")); });
        environment_->set("OMBREL_UPDATE_URL", server.Address().toUtf8());
        const std::int64_t before = versioncheck::LocalUnixTimeNow();
        {
            DialogAnswerer answerer(QStringLiteral("Close"), true);
            QVERIFY(CheckForNewVersion(ProductName, QStringLiteral("tarnix"), QStringLiteral("7.22.06"), RegistryName));
            QVERIFY(answerer.Seen());
            QVERIFY(answerer.HadCheckBox());
        }
        const std::optional<std::uint32_t> stored = StoredCheckTime();
        QVERIFY(stored);
        QVERIFY(*stored >= before + versioncheck::SilencedSeconds);
        QVERIFY(*stored <= versioncheck::LocalUnixTimeNow() + versioncheck::SilencedSeconds);

        DialogAnswerer second(QStringLiteral("Close"), false);
        QVERIFY(!CheckForNewVersion(ProductName, QStringLiteral("tarnix"), QStringLiteral("7.22.06"), RegistryName));
        QVERIFY(!second.Seen());
        QCOMPARE(server.Requests().size(), 2);
        QVERIFY(!termination::IsTerminating());
    }

    void forcedUpdateEndsTheLoopWithoutClosingWindows()
    {
        LocalHttpServer server([](const HttpRequest&) { return HttpResponse(200, Reply("7.23.00", "7.23.00")); });
        environment_->set("OMBREL_UPDATE_URL", server.Address().toUtf8());
        {
            DialogAnswerer answerer(QStringLiteral("Check version history"), false);
            QVERIFY(!CheckForNewVersion(ProductName, QStringLiteral("tarnix"), QStringLiteral("7.22.06"), RegistryName));
            QVERIFY(answerer.Seen());
            QVERIFY(!answerer.HadCheckBox());
        }
        QVERIFY(!StoredCheckTime());

        // The program entry goes on: the window is shown and the loop runs,
        // which ends on the posted request without a close event.
        CloseCounter window;
        window.show();
        QTimer safety;  // ends the loop should the request never arrive
        bool safetyFired = false;
        QObject::connect(&safety, &QTimer::timeout, [&] {
            safetyFired = true;
            QCoreApplication::exit(1);
        });
        safety.start(30000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!safetyFired);
        QVERIFY(termination::IsTerminating());
        QCOMPARE(window.closeEvents, 0);
        OMBREL_VERIFY_OPENED_ONLY(*opener_, QStringList{QStringLiteral("https://www.ombrel.example/history")});
    }

    void switchedOffOrUnreachableServiceLetsStartUpGoOn_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("switched off") << QByteArray("");
        QTest::newRow("nothing listening") << QByteArray("closed port");
    }

    void switchedOffOrUnreachableServiceLetsStartUpGoOn()
    {
        QFETCH(QByteArray, address);
        if (!address.isEmpty()) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            address = "http://127.0.0.1:" + QByteArray::number(closed.serverPort());
        }
        environment_->set("OMBREL_UPDATE_URL", address);
        DialogAnswerer answerer(QStringLiteral("Close"), false);
        QVERIFY(!CheckForNewVersion(ProductName, QStringLiteral("tarnix"), QStringLiteral("7.22.06"), RegistryName));
        QVERIFY(!answerer.Seen());
        QVERIFY(!termination::IsTerminating());
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<EnvironmentOverride> environment_;
    std::unique_ptr<FakeOpener> opener_;
};

QTEST_MAIN(TestStartupVersionCheck)
#include "tst_startup_version_check.moc"
