#pragma once

#include <QByteArrayView>

namespace tw::db {

// A test of single cells that a connection may run while it steps the rows,
// where its engine does so with less work a cell than a reader of the cursor
// would (see Connection::queryTested).
class CellTest {
public:
    virtual ~CellTest() = default;

    // Whether a number's text can pass at all; when not, numbers need no text.
    virtual bool numbersMayPass() const = 0;
    // Whether a cell passes, given its text as Cursor::text() gives it.
    virtual bool passes(QByteArrayView cell) const = 0;
};

}  // namespace tw::db
