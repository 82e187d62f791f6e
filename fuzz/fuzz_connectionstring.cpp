// Connection strings: parsed, composed and parsed again, every key keeps its
// value; masking keeps every key and hides every password.

#include "fuzzcheck.h"

#include "platform/db/connectionstring.h"

#include <QStringList>

using tw::db::ConnectionString;
using tw::fuzz::shown;

namespace {

bool isPasswordKey(const QString &key)
{
    return key.compare(u"pwd", Qt::CaseInsensitive) == 0 || key.compare(u"password", Qt::CaseInsensitive) == 0;
}

// Keys to ask about: every stretch of the text between separators, trimmed,
// a superset of the keys the text holds (and some it does not).
QStringList candidateKeys(const QString &text)
{
    QStringList keys;
    for (const QString &part : text.split(u';'))
        for (const QString &piece : part.split(u'='))
            if (keys.size() < 64 && !piece.trimmed().isEmpty() && !keys.contains(piece.trimmed()))
                keys << piece.trimmed();
    keys << u"PWD"_qs << u"Password"_qs << u"Driver"_qs;
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ConnectionString parsed = ConnectionString::parse(text);
    const QString composed = parsed.toString();
    const ConnectionString reparsed = ConnectionString::parse(composed);
    const QString recomposed = reparsed.toString();
    FUZZ_CHECK(recomposed == composed, u"composed twice differently:\n  "_qs + shown(composed) + u"\n  "_qs
                                           + shown(recomposed) + u"\n  from "_qs + shown(text));

    const QString masked = ConnectionString::masked(text);
    const ConnectionString maskedParsed = ConnectionString::parse(masked);
    for (const QString &key : candidateKeys(text)) {
        FUZZ_CHECK(reparsed.contains(key) == parsed.contains(key)
                       && reparsed.value(key) == parsed.value(key),
                   u"the key "_qs + shown(key) + u" changed on the way through "_qs + shown(composed));
        FUZZ_CHECK(maskedParsed.contains(key) == parsed.contains(key),
                   u"masking lost or made the key "_qs + shown(key) + u": "_qs + shown(masked));
        const QString value = parsed.value(key);
        if (!isPasswordKey(key)) {
            FUZZ_CHECK(maskedParsed.value(key) == value,
                       u"masking changed the value of "_qs + shown(key) + u": "_qs + shown(masked));
            continue;
        }
        FUZZ_CHECK(maskedParsed.value(key) == u"****"_qs || (value.isEmpty() && maskedParsed.value(key).isEmpty()),
                   u"the password under "_qs + shown(key) + u" is not hidden: "_qs + shown(masked));
        // The value itself is gone from the text: it occurs fewer times than
        // before (it may also be spelt elsewhere, as part of another value).
        // "****" cannot make a new occurrence of a value without "*".
        if (!value.isEmpty() && !value.contains(u'*') && !value.contains(u'}'))
            FUZZ_CHECK(masked.count(value) < text.count(value),
                       u"the password "_qs + shown(value) + u" is still in "_qs + shown(masked));
    }
    return 0;
}
