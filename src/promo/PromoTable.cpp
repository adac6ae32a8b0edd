#include "promo/PromoTable.h"

#include "util/MakerAddresses.h"
#include "util/ProductInfo.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace promo {

const QStringList& Texts()
{
    static const QStringList texts = {
        QStringLiteral("Ombrel Disk Sweeper frees gigabytes of forgotten files in one pass - click here for details."),
        QStringLiteral("Keep every device up to date with Ombrel Driver Keeper - click here for details."),
        QStringLiteral("Ombrel Startup Tamer gets your computer to the desktop faster - click here for details."),
        QStringLiteral("Deleted a file by mistake? Ombrel Undelete Wizard brings it back - click here for details."),
        QStringLiteral("Ombrel Registry Polish tidies the registry safely, with an undo - click here for details."),
        QStringLiteral("Ombrel Battery Watch makes your laptop last longer on one charge - click here for details."),
        QStringLiteral("Lock all your passwords behind one with Ombrel Key Vault - click here for details."),
        QStringLiteral("Ombrel Photo Shrinker makes your pictures small enough to mail - click here for details."),
    };
    return texts;
}

const QList<PromoLink>& Links()
{
    static const QList<PromoLink> links = {
        {QStringLiteral("Disk Sweeper"), QStringLiteral("/disksweeper/")},
        {QStringLiteral("Driver Keeper"), QStringLiteral("/driverkeeper/")},
        {QStringLiteral("Startup Tamer"), QStringLiteral("/startuptamer/")},
        {QStringLiteral("Undelete Wizard"), QStringLiteral("/undeletewizard/")},
        {QStringLiteral("Registry Polish"), QStringLiteral("/registrypolish/")},
        {QStringLiteral("Battery Watch"), QStringLiteral("/batterywatch/")},
        {QStringLiteral("Key Vault"), QStringLiteral("/keyvault/")},
        {QStringLiteral("Photo Shrinker"), QStringLiteral("/photoshrinker/")},
    };
    return links;
}

int TextIndexOfDraw(int drawn)
{
    return drawn % static_cast<int>(Texts().size());
}

int DrawFromClock()
{
    QRandomGenerator generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    return static_cast<int>(generator.bounded(DrawRange));
}

QString LinkAddress(const PromoLink& link)
{
    return maker::WebSite() + link.page + QStringLiteral("#ref=WEI&ver=") + product::ProductVersion;
}

QStringList LinksFor(const QString& caption)
{
    QStringList addresses;
    for (const PromoLink& link : Links()) {
        if (caption.contains(link.keyword, Qt::CaseSensitive))
            addresses.append(LinkAddress(link));
    }
    return addresses;
}

}  // namespace promo
