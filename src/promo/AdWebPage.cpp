#include "promo/AdWebPage.h"

#include <QColor>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

AdWebPage::AdWebPage(QWebEngineProfile* profile, QObject* parent) : SilentWebPage(profile, parent)
{
    // A failed page shows the black background, not the engine's error page.
    setBackgroundColor(QColor(Qt::black));
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &AdWebPage::DenyFeature);
    connect(profile, &QWebEngineProfile::downloadRequested, this, &AdWebPage::CancelDownload);
}

bool AdWebPage::IsAllowedAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    return address == QUrl(QStringLiteral("about:blank"));
}

bool AdWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return IsAllowedAddress(url);
}

QWebEnginePage* AdWebPage::createWindow(WebWindowType)
{
    return nullptr;  // no pop-up windows, no new tabs
}

void AdWebPage::DenyFeature(const QUrl& securityOrigin, Feature feature)
{
    setFeaturePermission(securityOrigin, feature, PermissionDeniedByUser);
}

void AdWebPage::CancelDownload(QWebEngineDownloadRequest* download)
{
    download->cancel();
}
