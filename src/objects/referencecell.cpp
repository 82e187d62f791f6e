/*
 * Works out from a grid's header and row texts which object a cell refers to. readReferenceCell()
 * recognises an identifier column by its header's ending, derives the matching type column's
 * header from it, and reads that column through typeCodeFromText(), whose errors it stores in the
 * result.
 */
#include "objects/referencecell.h"

#include "platform/usertext.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace tw {

namespace {

constexpr QStringView IdentifierSuffix = u"ObjectID";

}  // namespace

qint16 typeCodeFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!number.match(trimmed).hasMatch())
        throw Error(13, QCoreApplication::translate("tw::Error", "Type mismatch"));
    const double rounded = std::nearbyint(trimmed.toDouble());  // half to even, as the grid's numbers always were
    // Checked before the cast, as converting an out-of-range double to qint16 is undefined.
    // 32767.5 rounds to 32768 and throws, while 2.5 gives 2.
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        throw Error(6, QCoreApplication::translate("tw::Error", "Overflow"));
    return qint16(rounded);
}

ReferenceCell readReferenceCell(const QStringList &headers, const QStringList &rowTexts, int column,
                                const QString &currentTable)
{
    ReferenceCell cell;
    // value() gives an empty text for an index outside the list, so such a column returns the
    // default cell.
    const QString header = headers.value(column);
    if (header.size() < IdentifierSuffix.size() || !header.endsWith(IdentifierSuffix, Qt::CaseInsensitive))
        return cell;
    cell.isIdentifierColumn = true;
    cell.identifier = rowTexts.value(column);
    cell.kindName = header.left(header.size() - IdentifierSuffix.size());
    cell.typeColumn = (cell.kindName.isEmpty() ? QStringLiteral("Object") : header) + u"Type";
    for (int c = 0; c < headers.size(); ++c) {
        if (headers[c].compare(cell.typeColumn, Qt::CaseInsensitive) == 0) {
            cell.typeColumnIndex = c;
            break;
        }
    }
    if (cell.typeColumnIndex >= 0) {
        try {
            cell.typeCode = typeCodeFromText(rowTexts.value(cell.typeColumnIndex));
        } catch (const Error &e) {
            // Kept rather than thrown, so the other fields still get filled; typeCode stays -1.
            cell.typeError = e;
        }
    }
    cell.lookup = cell.kindName.compare(currentTable, Qt::CaseInsensitive) != 0;
    return cell;
}

}  // namespace tw
