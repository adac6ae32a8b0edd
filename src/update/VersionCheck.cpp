#include "update/VersionCheck.h"

#include "platform/registry.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace versioncheck {
namespace {

const QString CheckPath = QStringLiteral("/info/check/version.php?product=");
const std::u16string CheckTimeValue = u"CheckVersionTime";

std::u16string RegistryPath(const QString& registryName)
{
    return u"Software\\" + registryName.toStdU16String();
}

// A member that must be a JSON string; a missing member (or one of another
// type) ends the check.
std::optional<QString> StringMember(const QJsonObject& object, const QString& name)
{
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// White space and control characters at both ends.
bool IsBlankReply(const QString& reply)
{
    for (const QChar c : reply) {
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            return false;
    }
    return true;
}

// The dialog's texts, read only when the dialog is due, in this order:
// "Link", "LinkDownload", "Message", "Title".
std::optional<UpdateNotice> ReadNotice(const QJsonObject& reply, bool forced)
{
    UpdateNotice notice;
    notice.forced = forced;
    const auto link = StringMember(reply, QStringLiteral("Link"));
    const auto download = link ? StringMember(reply, QStringLiteral("LinkDownload")) : std::nullopt;
    const auto message = download ? StringMember(reply, QStringLiteral("Message")) : std::nullopt;
    const auto title = message ? StringMember(reply, QStringLiteral("Title")) : std::nullopt;
    if (!title)
        return std::nullopt;
    notice.historyLink = *link;
    notice.downloadLink = *download;
    notice.message = *message;
    notice.title = *title;
    return notice;
}

}  // namespace

bool CheckForNewVersion(const Product& product, const QString& serviceAddress, const VersionCheckServices& services)
{
    const QString reply = services.postVersionRequest(serviceAddress + CheckPath + product.identifier);
    if (IsBlankReply(reply))
        return false;
    const std::optional<QJsonObject> object = FirstJsonObject(reply);
    if (!object)
        return false;
    const auto minimum = StringMember(*object, QStringLiteral("MinVersion"));
    const auto latest = minimum ? StringMember(*object, QStringLiteral("LatestVersion")) : std::nullopt;
    if (!latest)
        return false;

    const std::int32_t installed = VersionNumber(product.version);
    const bool forced = installed < VersionNumber(*minimum);
    bool ticked = false;
    if (installed < VersionNumber(*latest)) {
        // Asked even when forced, as the week's record is looked at first.
        const bool due = services.isVersionCheckDue(product.registryName);
        if (due || forced) {
            const std::optional<UpdateNotice> notice = ReadNotice(*object, forced);
            if (!notice)
                return false;
            ticked = services.showUpdateDialog(product.name, *notice);
        }
    }
    if (forced)
        services.requestQuit();
    if (ticked)
        services.saveNextCheckTime(product.registryName,
                                   static_cast<std::int32_t>(static_cast<std::uint32_t>(
                                       static_cast<std::uint64_t>(services.unixTimeNow() + SilencedSeconds))));
    return ticked;
}

std::int32_t VersionNumber(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    // Digits only, with an optional sign, as a decimal integer is written.
    static const auto isDecimal = [](const QString& s) {
        qsizetype start = (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) ? 1 : 0;
        if (start >= s.size())
            return false;
        for (qsizetype i = start; i < s.size(); ++i) {
            if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
                return false;
        }
        return true;
    };
    if (!isDecimal(digits))
        return 0;
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    return ok ? value : 0;
}

std::optional<QJsonObject> FirstJsonObject(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::GarbageAtEnd)
        document = QJsonDocument::fromJson(bytes.left(error.offset), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::int64_t LocalUnixTimeNow()
{
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

bool IsVersionCheckDue(const QString& registryName, std::int64_t now)
{
    platform::registry::Key key;
    if (!key.open(platform::registry::CurrentUser, RegistryPath(registryName), platform::registry::Access::Read, false))
        return true;
    platform::registry::Value value;
    if (!key.readValue(CheckTimeValue, value) || value.type != platform::registry::ValueType::DWord)
        return true;
    const auto stored = static_cast<std::int64_t>(static_cast<std::int32_t>(value.dword));
    return stored <= now;
}

void SaveNextCheckTime(const QString& registryName, std::int32_t unixTime)
{
    platform::registry::Key key;
    if (key.open(platform::registry::CurrentUser, RegistryPath(registryName), platform::registry::Access::ReadWrite, true))
        key.writeValue(CheckTimeValue, platform::registry::Value::fromDWord(static_cast<std::uint32_t>(unixTime)));
}

}  // namespace versioncheck
