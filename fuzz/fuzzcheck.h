#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken promise ends the run like a crash, so libFuzzer keeps the input;
// the reason goes to stderr first, as the stack trace alone does not say it.
#define FUZZ_CHECK(condition, reason)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "\nproperty failed at %s:%d: %s\n  (%s)\n", __FILE__, __LINE__,   \
                         QString(reason).toLocal8Bit().constData(), #condition);                   \
            std::fflush(stderr);                                                                   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace tw::fuzz {

// A text shown in a failure message: escaped, so control characters and
// stray bytes stay readable.
inline QString shown(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(" !#$&'()*+,/:;=?@[]{}<>\"^|~"));
}

inline QString shown(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toPercentEncoding(" !#$&'()*+,/:;=?@[]{}<>\"^|~"));
}

}  // namespace tw::fuzz
