/*
 * Sorts cells by a key made once per cell: cellOrderKey() sorts the bytes into a kind and parses a
 * number, and compareCells() then works on keys alone. Text goes on to compareTextNoCase(), which
 * reads the bytes the key points to.
 */
#include "platform/grid/cellorder.h"

#include <QString>
#include <charconv>

namespace tw {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole cell that reads as a decimal number ("12", "-3.5", "1e3", " 7 ").
// Words that the parser would also take ("inf", "nan") stay text.
bool parseNumber(const char *first, const char *last, double &out)
{
    while (first < last && isSpace(*first))
        ++first;
    while (last > first && isSpace(last[-1]))
        --last;
    // from_chars takes no leading plus sign, so "+5" is read from the 5.
    if (first < last && *first == '+')
        ++first;
    const char *body = first < last && *first == '-' ? first + 1 : first;
    // A digit, or a point with a digit after it, must follow the sign: "-.5" passes, while "-",
    // "." and "inf" are text.
    if (body >= last || !(isDigit(*body) || (*body == '.' && body + 1 < last && isDigit(body[1]))))
        return false;
    const auto [end, ec] = std::from_chars(first, last, out);
    // The whole cell must be used up and fit a double, so "12abc" and "1e999" are text.
    return ec == std::errc() && end == last;
}

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

CellOrderKey cellOrderKey(QByteArrayView utf8)
{
    CellOrderKey key;
    // The key borrows the bytes and copies nothing.
    key.data = utf8.data();
    key.size = int(utf8.size());
    if (utf8.isEmpty())
        key.kind = CellOrderKey::Empty;
    else if (parseNumber(utf8.data(), utf8.data() + utf8.size(), key.number))
        key.kind = CellOrderKey::Number;
    else
        key.kind = CellOrderKey::Text;
    return key;
}

int compareTextNoCase(QByteArrayView a, QByteArrayView b)
{
    // ASCII folds byte by byte; at the first difference that involves other
    // characters the texts are compared as Unicode.
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char x = a[i];
        const char y = b[i];
        if (x == y)
            continue;
        // UTF-8 bytes past ASCII have the high bit set, and folding such a byte alone would mean
        // nothing.
        if ((x & 0x80) || (y & 0x80))
            return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive);
        const char fx = foldAscii(x);
        const char fy = foldAscii(y);
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    // With no difference in the shared length the shorter text comes first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareCells(const CellOrderKey &a, const CellOrderKey &b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case CellOrderKey::Empty:
        return 0;
    case CellOrderKey::Number:
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    case CellOrderKey::Text:
        break;
    }
    return compareTextNoCase(QByteArrayView(a.data, a.size), QByteArrayView(b.data, b.size));
}

}  // namespace tw
