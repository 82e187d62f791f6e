#pragma once

#include <QString>

namespace bench {

// Reads the product's stored procedures with their sources and parameters
// as the stored procedure browser does when it opens, through a fresh
// connection to `connection`, and prints 'seconds' (the connect included)
// and 'procedures'.
int timeProcedures(const QString &connection);

}  // namespace bench
