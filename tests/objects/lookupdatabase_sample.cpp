/*
 * Points one resolver at the generated sample folder and builds the connection string, both once
 * on the first call; an empty folder path gives an empty string, which marks the database as
 * missing.
 */
#include "lookupdatabase.h"

#include "platform/connectionresolver.h"
#include "fixtures/sqlitefixture.h"

namespace tw::test {

const LookupDatabase &lookupDatabase()
{
    static db::ConnectionResolver resolver({generatedSampleFolder(), QStringLiteral("HOST1")});
    static const LookupDatabase database{
        generatedSampleFolder().isEmpty() ? QString()
                                          : QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb"),
        &resolver, QStringLiteral("the sample is built with the program (target 'sample')")};
    return database;
}

}  // namespace tw::test
