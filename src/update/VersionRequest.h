// The exchange with the maker's update service: one POST of the form field
// "signature", the reply body as text. Certificates are validated, redirects
// go only to http and https and never from https down to http, and a reply
// larger than MaximumReplyBytes counts as a failed exchange.
#pragma once

#include <QString>

#include <chrono>

namespace versioncheck {

// The user agent every request carries.
extern const QString VersionCheckUserAgent;

// The update service's address (scheme and host): $OMBREL_UPDATE_URL when
// set, else the maker's default. Empty: the check is switched off.
QString UpdateServiceAddress();

// The number the service expects in the "signature" field (a build setting).
QString SignatureNumber();

constexpr qsizetype MaximumReplyBytes = 1024 * 1024;
constexpr int MaximumRedirects = 5;

// How long the request may wait for the connection and then for the reply.
struct RequestTimeouts {
    std::chrono::milliseconds connect{60000};
    std::chrono::milliseconds response{60000};
};

// Tests shorten the waits; an empty value restores the 60 s + 60 s.
void SetRequestTimeoutsForTesting(const RequestTimeouts& timeouts);

// POSTs the form to the address and returns the reply body as text (UTF-8
// unless the reply names another character set), whatever the HTTP status.
// Empty when the exchange fails: name resolution, connection, time-out, TLS,
// a refused redirect, too many redirects, or a reply that is too large.
QString PostVersionRequest(const QString& address);

}  // namespace versioncheck
