#pragma once

#include "platform/error.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace tw {

// What the data grid's cell under the pointer says about the object it
// refers to. The window reads the header row and the hovered row (data rows
// only) and binds the result to the lookup.
struct ReferenceCell {
    bool isIdentifierColumn = false;  // the header ends in "ObjectID"
    QString identifier;               // the cell's text: the jump value
    QString kindName;                 // "CallHandler" for CallHandlerObjectID, empty for ObjectID
    QString typeColumn;               // "CallHandlerObjectIDType", or "ObjectType"
    int typeColumnIndex = -1;         // the first column with that header, -1 when none
    qint16 typeCode = -1;             // -1 when there is no type column (or its cell did not fit)
    std::optional<Error> typeError;   // the type cell could not be read as a 16-bit number
    bool lookup = false;              // whether the object is to be described
};

// Reads the hovered cell. headers are the texts of row 0 and rowTexts those
// of the hovered row, both indexed by grid column; currentTable is the
// table list's current name. A column whose kind is the table itself (the
// row's own identifier) is not looked up.
ReferenceCell readReferenceCell(const QStringList &headers, const QStringList &rowTexts, int column,
                                const QString &currentTable);

// A grid text as a type code: empty text is 0, a number is rounded half to
// even. Throws Error 13 for text that is no number and 6 for one outside
// the 16-bit range.
qint16 typeCodeFromText(const QString &text);

}  // namespace tw
