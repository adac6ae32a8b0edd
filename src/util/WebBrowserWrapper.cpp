#include "util/WebBrowserWrapper.h"

#include "platform/platform.h"
#include "util/PumpingWait.h"
#include "util/Termination.h"

#include <QStringEncoder>
#include <QWebEngineView>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The charset label of the ANSI code page, so the browser reads the bytes
// as they were written.
QString AnsiCharset()
{
#ifdef Q_OS_WIN
    return QStringLiteral("windows-%1").arg(GetACP());
#else
    return QStringLiteral("UTF-8");
#endif
}

// Sends the browser to the blank page and waits until it has loaded.
void ShowBlankPage(const QPointer<QWebEngineView>& browser)
{
    auto loaded = std::make_shared<bool>(false);
    const QMetaObject::Connection connection =
        QObject::connect(browser, &QWebEngineView::loadFinished, browser, [loaded](bool) { *loaded = true; });
    browser->setUrl(QUrl(QStringLiteral("about:blank")));
    const std::uint32_t start = platform::tickCount();
    while (browser && !*loaded && !termination::IsTerminating()
           && platform::tickCount() - start < static_cast<std::uint32_t>(TWebBrowserWrapper::BlankPageTimeout))
        WaitPumpingFine(5);
    QObject::disconnect(connection);
}

}  // namespace

TWebBrowserWrapper::TWebBrowserWrapper(QWebEngineView* browser) : browser_(browser) {}

void TWebBrowserWrapper::LoadFromString(const QString& html) const
{
    // Nothing of this wrapper is touched after the wait: a handler that runs
    // inside it may replace the wrapper.
    const QPointer<QWebEngineView> browser = browser_;
    if (!browser)
        return;
    QStringEncoder toAnsi(QStringConverter::System);
    const QByteArray document = toAnsi.encode(html);
    ShowBlankPage(browser);
    if (browser)
        browser->setContent(document, QStringLiteral("text/html;charset=") + AnsiCharset(), QUrl());
}
