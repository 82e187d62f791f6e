#include "support/urltext.h"

#include <QByteArray>
#include <curl/curl.h>
#include <memory>

namespace tw {

namespace {

struct Body {
    QByteArray bytes;
    qint64 maxBytes = 0;
};

size_t appendBody(char *data, size_t size, size_t count, void *userData)
{
    auto *body = static_cast<Body *>(userData);
    const size_t length = size * count;
    // Returning less than was given makes libcurl stop with a write error.
    if (body->bytes.size() + qint64(length) > body->maxBytes)
        return 0;
    body->bytes.append(data, qsizetype(length));
    return length;
}

void initialiseCurlOnce()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

}  // namespace

QString getUrlText(const QString &url, std::chrono::milliseconds timeout, qint64 maxBytes)
{
    initialiseCurlOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return {};
    CURL *handle = curl.get();
    const QByteArray address = url.toUtf8();
    Body body;
    body.maxBytes = maxBytes;

    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "HTTP Generic");
    // Only web addresses: a configured address can't make this read a file or
    // talk another protocol, neither directly nor through a redirect.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // Deliberately bounded: the check runs on the window's thread, so a site
    // that answers slowly or without end must not hold the program. The
    // whole exchange gets the timeout, and a longer body is no answer.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    // The proxy is left to libcurl, which takes it from the environment.

    if (curl_easy_perform(handle) != CURLE_OK)
        return {};
    // Latin-1 maps every byte to one character, so no byte of the list is
    // lost or merged; what is searched for is plain ASCII either way.
    return QString::fromLatin1(body.bytes);
}

}  // namespace tw
