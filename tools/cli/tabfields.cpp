#include "tabfields.h"

#include <cstdio>

namespace tw::cli {

QString tabLine(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u'\t';
        for (const QChar c : fields[i]) {
            switch (c.unicode()) {
            case u'\\': line += u"\\\\"; break;
            case u'\t': line += u"\\t"; break;
            case u'\r': line += u"\\r"; break;
            case u'\n': line += u"\\n"; break;
            default: line += c;
            }
        }
    }
    return line + u'\n';
}

void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

}  // namespace tw::cli
