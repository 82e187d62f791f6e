/*
 * Writes a key and everything below it as the text of a registry file, in the syntax regparse.cpp
 * reads. writeKey walks the tree, each key before its children, and valueLine picks the quoted,
 * dword or hex form for each value. The text is built in full first and encoded at the end, as
 * Latin-1 or as UTF-16 with a byte order mark.
 */
#include "platform/registry/regencoding.h"
#include "platform/registry/regfile.h"

namespace tw::registry {

namespace {

// Hex data lines end before this column (the trailing "\" comes after it),
// the width the standard exporter keeps to.
constexpr qsizetype kHexWidth = 77;

// Escapes just the four characters that readQuoted in the parser turns back.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\', out += c;
        else if (c == u'\n')
            out += u"\\n";
        else if (c == u'\r')
            out += u"\\r";
        else
            out += c;
    }
    return out;
}

// Text that the quoted form carries without loss: valid UTF-8 ending in its
// only NUL.
bool fitsQuotedForm(const StoredValue &v)
{
    if (v.type != REG_SZ || !v.data.endsWith('\0') || v.data.indexOf('\0') != v.data.size() - 1)
        return false;
    const QByteArray body = v.data.left(v.data.size() - 1);
    // Invalid UTF-8 does not survive the round trip, so such data is written as hex with its bytes
    // intact.
    return storeBytesToText(body).toUtf8() == body;
}

QString hexData(const QString &prefix, const QByteArray &bytes)
{
    static const char digits[] = "0123456789abcdef";
    QString out = prefix;
    qsizetype column = prefix.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = quint8(bytes[i]);
        out += QChar(digits[b >> 4]);
        out += QChar(digits[b & 15]);
        column += 2;
        // Leaves before the comma and the wrap, so the data cannot end in a "\" with nothing after
        // it.
        if (i + 1 == bytes.size())
            break;
        out += u',';
        ++column;
        // The next byte and its comma need 3 columns. After an 8-column prefix the first line
        // takes 23 bytes (8 + 69 = 77); continuation lines start at 2 and take 25.
        if (column + 3 > kHexWidth) {
            out += u"\\\r\n  ";
            column = 2;
        }
    }
    return out;
}

QString valueLine(const StoredValue &v, RegFormat format)
{
    QString line = v.name.isEmpty() ? u"@="_qs : u"\""_qs + escaped(v.name) + u"\"="_qs;
    if (fitsQuotedForm(v))
        return line + u'"' + escaped(storeBytesToText(v.data.left(v.data.size() - 1))) + u'"';
    // A REG_DWORD of any other size falls through to the hex form, which keeps its length.
    if (v.type == REG_DWORD && v.data.size() == 4) {
        quint32 d = 0;
        // From the highest byte down: 02 01 00 00 becomes 00000102.
        for (int i = 3; i >= 0; --i)
            d = d << 8 | quint8(v.data[i]);
        return line + u"dword:"_qs + QString::number(d, 16).rightJustified(8, u'0');
    }
    line += v.type == REG_BINARY ? u"hex:"_qs : u"hex("_qs + QString::number(v.type, 16) + u"):"_qs;
    return hexData(line, isTextType(v.type) ? storeTextToFileBytes(v.data, format) : v.data);
}

void writeKey(QString &out, const StoreKeyNode &key, Root root, const QStringList &path, RegFormat format)
{
    // A root holds no values, so it gets no section of its own.
    if (!path.isEmpty()) {
        out += u"\r\n["_qs + fullKeyPath(root, path) + u"]\r\n"_qs;
        // Values go before the children, since a reader assigns them to the latest [key] line.
        for (const StoredValue &v : key.values)
            out += valueLine(v, format) + u"\r\n"_qs;
    }
    for (const StoreKeyNode &child : key.children)
        writeKey(out, child, root, path + QStringList{child.name}, format);
}

}  // namespace

QByteArray writeRegFile(const StoreKeyNode &key, Root root, const QStringList &path, RegFormat format)
{
    QString text = (format == RegFormat::Version5 ? QString(kVersion5Header) : QString(kRegedit4Header))
                   + u"\r\n"_qs;
    writeKey(text, key, root, path, format);
    text += u"\r\n"_qs;
    if (format == RegFormat::Regedit4)
        return text.toLatin1();  // characters beyond Latin-1 become "?", as in any 8-bit export
    QByteArray bytes("\xff\xfe");
    bytes.reserve(2 + text.size() * 2);
    // Low byte first, matching the mark. Surrogate pairs pass through as two units.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

}  // namespace tw::registry
