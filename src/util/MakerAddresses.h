// The addresses of the maker's services. They lie under the reserved domain
// ombrel.example until real services exist, so nothing reaches a third
// party; an environment variable replaces each one (tests point them at a
// server of their own).
#pragma once

#include <QString>

namespace maker {

inline const QString DefaultWebSite = QStringLiteral("https://www.ombrel.example");
inline const QString DefaultUpdateService = QStringLiteral("https://update.ombrel.example");
inline const QString DefaultAdServer = QStringLiteral("http://ads.ombrel.example");
inline const QString SupportMail = QStringLiteral("support@ombrel.example");

// The maker's web site without a trailing slash: $OMBREL_WEB_SITE when set.
QString WebSite();

// The maker's forum, on its web site.
QString Forum();

// The maker's page on the social network that the main window's link names:
// a page of the maker's web site that leads on to it.
QString SocialPage();

// The product's page on the maker's web site.
QString ProductPage();

// The maker's ad server without a trailing slash: $OMBREL_AD_SERVER when set.
QString AdServer();

}  // namespace maker
