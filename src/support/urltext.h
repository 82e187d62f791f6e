#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>

namespace tw {

// The limits on one download: an answer slower or longer than this counts as
// no answer.
inline constexpr std::chrono::milliseconds UrlTextTimeout{10000};
inline constexpr qint64 UrlTextMaxBytes = 4 * 1024 * 1024;

// The body of the HTTP(S) answer at url, decoded as Latin-1, or the empty text
// when anything fails: no answer, a refused address, an answer that does not
// finish within timeout or is longer than maxBytes. Nothing is reported.
// Sent with the user agent "HTTP Generic" and through the proxy the
// environment names (http_proxy, https_proxy, no_proxy); a few redirects are
// followed.
QString getUrlText(const QString &url, std::chrono::milliseconds timeout = UrlTextTimeout,
                   qint64 maxBytes = UrlTextMaxBytes);

}  // namespace tw
