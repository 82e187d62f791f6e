/*
 * Splits connection strings into key and value pairs, looks up and changes them, and writes them
 * back. scan() does the parsing for both users: parse() keeps its keys and values, while masked()
 * uses the positions it records to edit a copy of the original text. Since toString() rebuilds the
 * text from the pairs, spacing around keys is not carried over.
 */
#include "platform/db/connectionstring.h"

namespace tw::db {

namespace {

// One "key=value" part of a connection string, with where it lies in the text.
struct Part {
    QString key;
    QString value;          // braces removed, "}}" read as "}"
    qsizetype valueBegin;   // the raw value, braces included
    qsizetype valueEnd;
    // One past the text's length when no ";" closes the last part, which ends the loop in scan().
    qsizetype end;          // past the ";" that ends the part
    bool hasValue;
};

QList<Part> scan(QStringView text)
{
    QList<Part> parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A fragment without "=": a key with no value.
            const qsizetype end = semi < 0 ? n : semi;
            parts.append({text.mid(i, end - i).trimmed().toString(), {}, end, end, end + 1, false});
            i = end + 1;
            continue;
        }
        Part part{text.mid(i, eq - i).trimmed().toString(), {}, eq + 1, 0, 0, true};
        qsizetype j = eq + 1;
        if (j < n && text[j] == u'{') {
            // Inside braces a ";" is plain text and "}}" stands for one brace: {a}}b;c} reads as
            // a}b;c. Without a closing brace the value runs to the end of the text.
            for (++j; j < n; ++j) {
                if (text[j] == u'}') {
                    if (j + 1 < n && text[j + 1] == u'}') {
                        part.value += u'}';
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                part.value += text[j];
            }
            // Anything between the closing brace and the next ";" is left out of the value but
            // stays in the raw range.
            const qsizetype end = text.indexOf(u';', j);
            part.valueEnd = end < 0 ? n : end;
        } else {
            part.valueEnd = semi < 0 ? n : semi;
            part.value = text.mid(j, part.valueEnd - j).toString();
        }
        part.end = part.valueEnd + 1;
        i = part.end;
        parts.append(part);
    }
    return parts;
}

bool isPasswordKey(QStringView key)
{
    return key.compare(u"pwd", Qt::CaseInsensitive) == 0 || key.compare(u"password", Qt::CaseInsensitive) == 0;
}

// An "=" needs no braces, because scan() splits a part at its first one.
bool needsBraces(QStringView value)
{
    return value.contains(u';') || value.contains(u'{') || value.contains(u'}')
           || value.startsWith(u' ') || value.endsWith(u' ');
}

}  // namespace

ConnectionString ConnectionString::parse(QStringView text)
{
    ConnectionString out;
    // Parts with an empty key, as from ";;", are dropped; a key without "=" stays, with an empty
    // value.
    for (const Part &part : scan(text))
        if (!part.key.isEmpty())
            out.m_pairs.append({part.key, part.value});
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

// Changes the first match, the one value() reads, and keeps the key's spelling there; later
// duplicates stay as they are.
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
    QString out = text;
    const QList<Part> parts = scan(text);
    // Last part first: a replacement can change the text's length, which would shift the recorded
    // positions of the parts after it.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        if (it->hasValue && isPasswordKey(it->key))
            out.replace(it->valueBegin, it->valueEnd - it->valueBegin, u"****"_qs);
    return out;
}

}  // namespace tw::db
