#include "procs/parameterlisting.h"

#include "platform/db/dberror.h"
#include "platform/db/memoryrecordset.h"
#include "procs/procedurecatalogue.h"

namespace tw::procs {

namespace {

// Trailing spaces only, as the listing pads its cells.
QString rightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

// Appends a field; a name the record set already has gets "-1" appended
// until it is new. Returns the name the field got.
QString appendField(db::MemoryRecordSet &records, QString name, int size)
{
    for (;;) {
        try {
            records.appendField(name, size);
            return name;
        } catch (const db::DbError &e) {
            if (e.number() != db::errc::DuplicateField)
                throw;
            name += u"-1";
        }
    }
}

}  // namespace

std::shared_ptr<const db::RowStore> parameterRecordSet(const ParameterListing &listing)
{
    db::MemoryRecordSet records;
    try {
        QStringList fields;
        for (qsizetype i = 0; i < listing.columns.size(); ++i)
            fields << appendField(records, rightTrimmed(listing.columns[i]), listing.maxLengths.value(i));
        for (const QStringList &row : listing.rows) {
            records.addNew();
            // A row longer than the columns names no field: the building ends there.
            for (qsizetype i = 0; i < row.size(); ++i)
                records.setValue(fields.value(i), rightTrimmed(row[i]));
            records.update();
        }
    } catch (const db::DbError &) {
        // What was built stands; the grid shows it as it is.
    }
    return records.rows();
}

}  // namespace tw::procs
