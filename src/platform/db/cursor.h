#pragma once

#include <QByteArrayView>
#include <QString>

namespace tw::db {

// A forward-only reader over one result. Text comes as UTF-8 bytes that stay
// valid until the next call of next(); nothing is decoded per cell here.
class Cursor {
public:
    virtual ~Cursor() = default;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;

    // Moves to the next row; false at the end. Throws DbError.
    virtual bool next() = 0;

    virtual bool isNull(int column) const = 0;
    virtual QByteArrayView text(int column) = 0;
};

}  // namespace tw::db
