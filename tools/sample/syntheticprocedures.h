#pragma once

#include "platform/db/connection.h"
#include "sample/model.h"

#include <QList>

namespace tw::sample {

// The optional procedure benchmark: `count` product procedures named
// csp_Generated and a number, each with two to four parameters of mixed
// types and directions and a body of a few statements over the messaging
// tables, the same ones every time. For servers with stored procedures only.
QList<Procedure> syntheticProcedures(int count);

// Drops the procedures an earlier load made that way, whatever their number.
void dropSyntheticProcedures(db::Connection &connection);

}  // namespace tw::sample
