// The version check at start-up: asks the maker's update service for the
// newest and the oldest supported version, shows the update dialog when a
// newer one exists (unless the user silenced it for a week), and ends the
// program when the installed version is no longer supported.
//
// Everything the check needs from outside (the exchange with the service, the
// registry, the clock, the dialog, the quit request) comes through
// VersionCheckServices, so that tests can stand in for each part.
#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace versioncheck {

// What the update dialog is shown with.
struct UpdateNotice {
    QString title;
    QString message;
    bool forced = false;
    QString downloadLink;
    QString historyLink;
};

struct VersionCheckServices {
    // The reply body for a request to the address; empty when the exchange failed.
    std::function<QString(const QString& address)> postVersionRequest;
    std::function<bool(const QString& registryName)> isVersionCheckDue;
    std::function<void(const QString& registryName, std::int32_t unixTime)> saveNextCheckTime;
    // Shows the dialog; true when the verification box was ticked.
    std::function<bool(const QString& productName, const UpdateNotice& notice)> showUpdateDialog;
    // Asks the application to quit once its event loop runs.
    std::function<void()> requestQuit;
    // The current moment as Unix time from the local wall clock.
    std::function<std::int64_t()> unixTimeNow;
};

// The product as the program entry names it.
struct Product {
    QString name;          // "Ombrel Win Experience Index"
    QString identifier;    // "tarnix"
    QString version;       // "7.22.06"
    QString registryName;  // "Ombrel WEI"
};

// One week, the time a ticked box silences the notice for.
constexpr std::int64_t SilencedSeconds = 168 * 60 * 60;

// The whole check against the update service at `serviceAddress` (scheme and
// host, no trailing slash). True when the user ticked the verification box.
bool CheckForNewVersion(const Product& product, const QString& serviceAddress, const VersionCheckServices& services);

// A version text as a number: every "." removed, the rest read as a decimal
// 32-bit signed integer; anything else, the empty text included, is 0
// ("7.22.06" is 72206, "7.3" is 73, "7.22b" is 0).
std::int32_t VersionNumber(const QString& text);

// The first complete JSON value of the text, when it is an object; whatever
// follows it is ignored.
std::optional<QJsonObject> FirstJsonObject(const QString& text);

// The local wall-clock date and time now, counted as if it were UTC, in
// seconds since 1970 (the rule the stored silencing time follows).
std::int64_t LocalUnixTimeNow();

// The silencing record: HKEY_CURRENT_USER\Software\<registryName>, value
// "CheckVersionTime" (REG_DWORD). Due when the key or the value is missing or
// no number, or when the stored moment is not in the future.
bool IsVersionCheckDue(const QString& registryName, std::int64_t now);
// Stores the moment of the next due check; failures are ignored.
void SaveNextCheckTime(const QString& registryName, std::int32_t unixTime);

}  // namespace versioncheck
