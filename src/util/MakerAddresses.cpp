#include "util/MakerAddresses.h"

#include <QtGlobal>

namespace maker {

namespace {

// The address in the environment variable `name` when it is set, else
// `fallback`; without a trailing slash, so that paths can be appended.
QString AddressFrom(const char* name, const QString& fallback)
{
    QString address = qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

}  // namespace

QString WebSite()
{
    return AddressFrom("OMBREL_WEB_SITE", DefaultWebSite);
}

QString Forum()
{
    return WebSite() + QStringLiteral("/forum/");
}

QString SocialPage()
{
    return WebSite() + QStringLiteral("/facebook/");
}

QString ProductPage()
{
    return WebSite() + QStringLiteral("/wei/");
}

QString AdServer()
{
    return AddressFrom("OMBREL_AD_SERVER", DefaultAdServer);
}

}  // namespace maker
