/*
 * Turns fields and row sets into tab-separated UTF-8 on standard output. printRows reads the grid
 * through RowStoreCells, builds each line with tabLine and hands the text to printOut in pieces.
 */
#include "tabfields.h"

#include "browser/rowstorecells.h"

#include <cstdio>

namespace tw::cli {

QString tabLine(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u'\t';
        // Escaping the backslash too keeps the output reversible: a real tab becomes \t, while a
        // typed backslash and t become \\t.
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

void printRows(const std::shared_ptr<const db::RowStore> &rows)
{
    const RowStoreCells grid(rows);
    QStringList fields;
    // Row 0 holds the column names, and column 0 is left out here and in the rows below.
    for (int col = 1; col < grid.cols(); ++col)
        fields << grid.textMatrix(0, col);
    QString out = tabLine(fields);
    for (int row = 1; row < grid.rows(); ++row) {
        fields.clear();
        for (int col = 1; col < grid.cols(); ++col)
            fields << grid.textMatrix(row, col);
        out += tabLine(fields);
        // Written in pieces, so a big result does not wait for its last row.
        if (out.size() > (1 << 20)) {
            printOut(out);
            out.clear();
        }
    }
    // Writes what is left since the last piece, or the header alone when there are no rows.
    printOut(out);
}

}  // namespace tw::cli
