#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace tw::db {

class RowStore;

// A forward-only reader over one result. Text comes as UTF-8 bytes that stay
// valid until the next call of next(); nothing is decoded per cell here.
// Binary cells come as text too, the way SQL Server tools print varbinary:
// "0x" and two upper-case hex digits a byte (binaryCellText).
class Cursor {
public:
    virtual ~Cursor() = default;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;

    // Moves to the next row; false at the end. Throws DbError.
    virtual bool next() = 0;

    virtual bool isNull(int column) const = 0;
    virtual QByteArrayView text(int column) = 0;

    // Whether the current row's cell is a number, whose text holds nothing
    // but digits, sign, point, exponent and "Inf": a search for other text
    // may then pass it over without having it converted. Drivers that hand
    // over text only say false.
    virtual bool isNumberCell(int column)
    {
        Q_UNUSED(column);
        return false;
    }

    // One cell of the current row as rowCells() gives it.
    struct RowCell {
        enum Kind : unsigned char { Null, Number, Text };
        Kind kind = Null;
        QByteArrayView text;  // as text() gives it; empty for Null, and for Number unless asked
    };
    // The current row's cells at once (`out` holds columnCount() of them),
    // for a reader that visits every cell of a large result: one call a row
    // rather than several a cell. A number's text is read only when
    // `numberText` is set. The same as isNull(), isNumberCell() and text().
    virtual void rowCells(RowCell *out, bool numberText);

    // Whether the column is binary (declared so, or a cell read so far held
    // bytes), so a viewer can offer a hex dump. Asked once a result is read,
    // never per cell.
    virtual bool isBinaryColumn(int column) const
    {
        Q_UNUSED(column);
        return false;
    }

    // Appends every row still to come to `store` in one go, where the
    // database can hand them over faster than row by row; `progress` hears
    // the rows appended every `every` rows and stops the read by saying
    // false. Whether every row was read; std::nullopt where this reader has
    // no such way, or has moved already, for the caller to step through the
    // rows. Throws DbError, with the rows read until then appended.
    virtual std::optional<bool> appendRemaining(RowStore &store, const std::function<bool(qint64)> &progress,
                                                qint64 every)
    {
        Q_UNUSED(store);
        Q_UNUSED(progress);
        Q_UNUSED(every);
        return std::nullopt;
    }
};

// The text of a binary cell, "0x0A1B..."; empty bytes give "0x". Written to
// `buffer`, which the returned view points into.
QByteArrayView binaryCellText(QByteArrayView bytes, QByteArray &buffer);

}  // namespace tw::db
