#include "platform/db/connectionstring.h"

namespace tw::db {

namespace {

bool isPasswordKey(QStringView key)
{
    const QString k = key.trimmed().toString().toLower();
    return k == u"pwd" || k == u"password";
}

bool needsBraces(QStringView value)
{
    return value.contains(u';') || value.contains(u'{') || value.contains(u'}')
           || value.startsWith(u' ') || value.endsWith(u' ');
}

}  // namespace

ConnectionString ConnectionString::parse(QStringView text)
{
    ConnectionString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A fragment without "=": keep it as a key with no value.
            const qsizetype end = semi < 0 ? n : semi;
            const QString key = text.mid(i, end - i).trimmed().toString();
            if (!key.isEmpty())
                out.m_pairs.append({key, QString()});
            i = end + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed().toString();
        qsizetype j = eq + 1;
        QString value;
        if (j < n && text[j] == u'{') {
            // Braced value: "}}" stands for one "}".
            ++j;
            while (j < n) {
                if (text[j] == u'}') {
                    if (j + 1 < n && text[j + 1] == u'}') {
                        value += u'}';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j++];
            }
            const qsizetype end = text.indexOf(u';', j);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = semi < 0 ? n : semi;
            value = text.mid(j, end - j).toString();
            i = end + 1;
        }
        out.m_pairs.append({key, value});
    }
    return out;
}

QString ConnectionString::value(QStringView key) const
{
    for (const auto &[k, v] : m_pairs)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool ConnectionString::contains(QStringView key) const
{
    for (const auto &pair : m_pairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ConnectionString::set(const QString &key, const QString &value)
{
    for (auto &pair : m_pairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0) {
            pair.second = value;
            return;
        }
    m_pairs.append({key, value});
}

QString ConnectionString::toString() const
{
    QString out;
    for (const auto &[k, v] : m_pairs) {
        if (!out.isEmpty())
            out += u';';
        out += k + u'=';
        // Driver names keep their braces, as every ODBC string writes them.
        if (needsBraces(v) || (k.compare(u"Driver", Qt::CaseInsensitive) == 0 && !v.isEmpty()))
            out += u'{' + QString(v).replace(u"}"_qs, u"}}"_qs) + u'}';
        else
            out += v;
    }
    return out;
}

QString ConnectionString::masked(const QString &text)
{
    // Masked in place, so the rest of the text reads exactly as written.
    QString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            const qsizetype end = semi < 0 ? n : semi + 1;
            out += text.mid(i, end - i);
            i = end;
            continue;
        }
        const QStringView key = QStringView(text).mid(i, eq - i);
        out += text.mid(i, eq - i + 1);
        qsizetype j = eq + 1;
        qsizetype valueEnd;
        if (j < n && text[j] == u'{') {
            valueEnd = j + 1;
            while (valueEnd < n) {
                if (text[valueEnd] == u'}') {
                    if (valueEnd + 1 < n && text[valueEnd + 1] == u'}') {
                        valueEnd += 2;
                        continue;
                    }
                    ++valueEnd;
                    break;
                }
                ++valueEnd;
            }
            const qsizetype s = text.indexOf(u';', valueEnd);
            valueEnd = s < 0 ? n : s;
        } else {
            valueEnd = semi < 0 ? n : semi;
        }
        out += isPasswordKey(key) ? u"****"_qs : text.mid(j, valueEnd - j);
        i = valueEnd;
        if (i < n) {
            out += u';';
            ++i;
        }
    }
    return out;
}

}  // namespace tw::db
