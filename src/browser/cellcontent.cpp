/*
 * Turns a cell's text into what a viewer shows: raw bytes, a dump of them and a heading. The
 * heading uses the same parser as the bytes, so its byte count agrees with them.
 */
#include "browser/cellcontent.h"

#include "platform/usertext.h"

#include <QLocale>

namespace tw {

// "0x1AFF" gives the two bytes 1A and FF. "0x" alone is a valid cell of no bytes, not nullopt;
// "0x1" is refused for its odd length.
std::optional<QByteArray> binaryCellBytes(QStringView text)
{
    if (!text.startsWith(u"0x") || text.size() % 2 != 0)
        return std::nullopt;
    const QStringView digits = text.mid(2);
    // Checked by hand because fromHex() skips characters it does not know instead of failing.
    for (QChar c : digits)
        if (!(c.isDigit() || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

QString hexDump(const QByteArray &bytes)
{
    constexpr int PerLine = 16;
    QString out;
    for (qsizetype line = 0; line < bytes.size(); line += PerLine) {
        // With 20 bytes the second line starts at offset 00000010 and holds 4.
        const qsizetype n = std::min<qsizetype>(PerLine, bytes.size() - line);
        out += QStringLiteral("%1  ").arg(line, 8, 16, QLatin1Char('0')).toUpper();
        QString ascii;
        for (int i = 0; i < PerLine; ++i) {
            if (i == PerLine / 2)
                out += u' ';
            if (i < n) {
                const auto b = static_cast<unsigned char>(bytes[line + i]);
                out += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
                ascii += b >= 0x20 && b < 0x7f ? QChar(b) : QChar(u'.');
            } else {
                // As wide as a printed byte, so the text column of a short last line stays
                // aligned.
                out += QStringLiteral("   ");
            }
        }
        out += u" |" + ascii + u"|\n";
    }
    return out;
}

QString cellHeading(const QString &table, int row, const QString &column, const QString &text, bool binary)
{
    const QLocale locale;
    // A binary cell whose text is not in hex form falls through to the character count.
    if (binary)
        if (const auto bytes = binaryCellBytes(text))
            return QCoreApplication::translate("tw::CellViewer", "%1, row %2, column %3 — binary, %4 bytes")
                .arg(table, locale.toString(row), column, locale.toString(bytes->size()));
    return QCoreApplication::translate("tw::CellViewer", "%1, row %2, column %3 — %4 characters")
        .arg(table, locale.toString(row), column, locale.toString(text.size()));
}

}  // namespace tw
