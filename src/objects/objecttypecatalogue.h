#pragma once

#include <QString>

namespace tw {

// The column that holds each row's object identifier in a table or view as
// the table list names it ("vw_CallHandler" and "CallHandler" alike); empty
// when the table has no entry.
QString objectIdColumn(const QString &tableName);

}  // namespace tw
