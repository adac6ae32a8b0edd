#include "scores/ScoreSheetPage.h"

ScoreSheetPage::ScoreSheetPage(QObject* parent) : SilentWebPage(parent) {}

bool ScoreSheetPage::IsSheetAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("data") || (scheme == QLatin1String("about") && url.path() == QLatin1String("blank"));
}

bool ScoreSheetPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    Q_UNUSED(isMainFrame);
    return IsSheetAddress(url);
}

QWebEnginePage* ScoreSheetPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    return nullptr;  // no pop-up windows from the sheet
}
