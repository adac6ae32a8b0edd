#include "util/MakerAddresses.h"

#include <QtGlobal>

namespace maker {

QString WebSite()
{
    QString site = qEnvironmentVariableIsSet("OMBREL_WEB_SITE") ? qEnvironmentVariable("OMBREL_WEB_SITE") : DefaultWebSite;
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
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

}  // namespace maker
