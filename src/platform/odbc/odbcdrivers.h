#pragma once

#include <QString>

namespace tw::db {

// The library the driver manager loads for a registered driver name (the
// "Driver" entry of its odbcinst.ini section); empty when no driver of that
// name is registered.
QString registeredDriverLibrary(const QString &driverName);

}  // namespace tw::db
