/*
 * Serves one connection string and resolver for the MariaDB server, both built on the first call
 * and kept for the whole run.
 */
#include "lookupdatabase.h"

#include "platform/connectionresolver.h"
#include "fixtures/mariadb.h"

namespace tw::test {

const LookupDatabase &lookupDatabase()
{
    static db::ConnectionResolver resolver({});
    static const LookupDatabase database{mariadbConnectionString(), &resolver,
                                         QStringLiteral("no MariaDB test server")};
    return database;
}

}  // namespace tw::test
