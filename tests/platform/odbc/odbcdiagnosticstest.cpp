/*
 * Checks how makeOdbcError turns ODBC diagnostic records and the stage of the call into a DbError.
 * A table drives one parameterised test that compares the error number and the not-connected flag,
 * and a separate test covers the description text. The records are built by hand, so no driver or
 * server takes part.
 */
#include "platform/odbc/odbcdiagnostics.h"

#include <gtest/gtest.h>

namespace tw::db {
namespace {

struct MappingCase {
    const char *name;
    std::vector<OdbcDiagnostic> records;
    // The same record can map differently by stage: 42000 with 1044 gives GeneralFailure and sets
    // the flag at Connect, but keeps 1044 and leaves the flag clear at Statement.
    OdbcStage stage;
    long expected;
    bool notConnected;  // the attach reads this as "the server did not let us in"
};

class OdbcErrorMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(OdbcErrorMapping, Number)
{
    const MappingCase &c = GetParam();
    const DbError error = makeOdbcError(c.records, c.stage, u"context"_qs);
    EXPECT_EQ(error.number(), c.expected);
    EXPECT_EQ(error.notConnected(), c.notConnected);
}

// Server refusals at Connect lose their own number and become GeneralFailure, while an unreachable
// or lost server keeps it. A record with number 0 gives way to a later one that has a number, so 0
// followed by 20009 yields 20009. Where no record has a number the rows expect StatementFailed or
// Cancelled-like states to decide: HYT00 sets the flag, IM002 does not.
const MappingCase mappingCases[] = {
    {"MariaDbAccessDenied", {{u"28000"_qs, 1045, u"Access denied for user 'x'@'localhost'"_qs}},
     OdbcStage::Connect, errc::GeneralFailure, true},
    {"MariaDbSocketLoginRefused", {{u"HY000"_qs, 1698, u"Access denied for user 'x'@'localhost'"_qs}},
     OdbcStage::Connect, errc::GeneralFailure, true},
    {"MariaDbUnknownDatabase", {{u"42000"_qs, 1049, u"Unknown database 'nope'"_qs}}, OdbcStage::Connect,
     errc::GeneralFailure, true},
    {"MariaDbNoAccessToDatabase", {{u"42000"_qs, 1044, u"Access denied to database"_qs}}, OdbcStage::Connect,
     errc::GeneralFailure, true},
    {"SqlServerLoginFailedAfterGenericRecord",
     {{u"08001"_qs, 0, u"Unable to connect to data source"_qs}, {u"28000"_qs, 18456, u"Login failed"_qs}},
     OdbcStage::Connect, errc::GeneralFailure, true},
    {"SqlServerCannotOpenDatabase", {{u"08004"_qs, 4060, u"Cannot open database \"ZorvaDb\""_qs}},
     OdbcStage::Connect, errc::GeneralFailure, true},
    {"UnreachableSqlServerKeepsNumber",
     {{u"08001"_qs, 0, u"Unable to connect to data source"_qs},
      {u"08S01"_qs, 20009, u"Unable to connect: Adaptive Server is unavailable"_qs}},
     OdbcStage::Connect, 20009, true},
    {"UnreachableMariaDbKeepsNumber", {{u"HY000"_qs, 2002, u"Can't connect to local server through socket"_qs}},
     OdbcStage::Connect, 2002, true},
    {"DriverMissingIsNoRefusal", {{u"IM002"_qs, 0, u"Data source name not found"_qs}}, OdbcStage::Connect,
     errc::StatementFailed, false},
    {"RefusalNumbersMeanNothingAfterConnect", {{u"42000"_qs, 1044, u"Access denied to database"_qs}},
     OdbcStage::Statement, 1044, false},
    {"SyntaxError", {{u"42000"_qs, 1064, u"You have an error in your SQL syntax"_qs}}, OdbcStage::Statement, 1064,
     false},
    {"LoginTimeout", {{u"HYT00"_qs, 0, u"Login timeout expired"_qs}}, OdbcStage::Connect, errc::StatementFailed,
     true},
    {"MariaDbLostDuringLogin", {{u"HY000"_qs, 2013, u"Lost connection to server during query"_qs}},
     OdbcStage::Connect, 2013, true},
    {"NoRecords", {}, OdbcStage::Statement, errc::StatementFailed, false},
    // A cancelled call is a cancel, whatever server message comes with it.
    {"DriverCancelBeatsServerNumbers",
     {{u"01000"_qs, 3621, u"The statement has been terminated."_qs}, {u"HY008"_qs, 0, u"Operation canceled"_qs}},
     OdbcStage::Statement, errc::Cancelled, false},
};

// GoogleTest builds each test's name from the row's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OdbcErrorMapping, ::testing::ValuesIn(mappingCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(OdbcErrorText, ListsEveryRecordWithItsState)
{
    const DbError e = makeOdbcError({{u"08001"_qs, 0, u"Unable to connect\n"_qs}, {u"28000"_qs, 18456, u"Login failed"_qs}},
                                    OdbcStage::Connect, u"context"_qs);
    // The line break that ends the first message is not doubled: one break separates the records
    // and none follows the last.
    EXPECT_EQ(e.description(), u"[08001] Unable to connect\n[28000] Login failed"_qs);
    // With no records to list, the context becomes the whole description.
    EXPECT_EQ(makeOdbcError({}, OdbcStage::Statement, u"SQLFetch failed."_qs).description(), u"SQLFetch failed."_qs);
}

}  // namespace
}  // namespace tw::db
