// The generated procedures of `tramwick-sample --procedures N`: the server
// takes and runs every one, and a later load drops them whatever their
// number.
#include "platform/db/dialect.h"
#include "platform/odbc/odbcconnection.h"
#include "sample/ddl.h"
#include "sample/syntheticprocedures.h"
#include "fixtures/mariadb.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using tw::db::DbKind;

// Sorted by the server, so two snapshots can be compared directly. DATABASE() limits the list to
// the connection's current database.
QStringList procedureNames(tw::db::Connection &c)
{
    QStringList names;
    auto rows = c.query(u"SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
                        "AND ROUTINE_TYPE = 'PROCEDURE' ORDER BY ROUTINE_NAME"_qs);
    while (rows->next())
        names << QString::fromUtf8(rows->text(0));
    return names;
}

TEST(SyntheticProcedures, AreTheSameForAnyCount)
{
    const QList<tw::sample::Procedure> few = tw::sample::syntheticProcedures(3);
    const QList<tw::sample::Procedure> many = tw::sample::syntheticProcedures(1200);
    ASSERT_EQ(few.size(), 3);
    ASSERT_EQ(many.size(), 1200);
    // The first three of 1200 must equal the three made alone, so a procedure may depend on its
    // number but not on the total.
    for (qsizetype i = 0; i < few.size(); ++i) {
        EXPECT_EQ(few[i].name, many[i].name);
        EXPECT_EQ(few[i].definition, many[i].definition);
    }
    EXPECT_EQ(many.first().name, u"csp_Generated0001"_qs);
    EXPECT_EQ(many.last().name, u"csp_Generated1200"_qs);
    // Two to four parameters, the first an input.
    const QRegularExpression modes(u"\\b(IN|OUT|INOUT) p_"_qs);
    for (const tw::sample::Procedure &p : many) {
        // Only the first line of the definition is searched, where the parameter list stands, so
        // the body cannot add to the count.
        const QString list = p.definition.section(u'\n', 0, 0);
        EXPECT_TRUE(list.startsWith(u"(IN p_"_qs)) << list.toStdString();
        const qsizetype parameters = list.count(modes);
        EXPECT_TRUE(parameters >= 2 && parameters <= 4) << list.toStdString();
    }
}

TEST(SyntheticProcedures, RunOnTheServerAndAreDroppedAlone)
{
    const QString odbc = tw::test::mariadbConnectionString();
    if (odbc.isEmpty())
        GTEST_SKIP() << "no MariaDB test server";
    auto c = tw::db::openOdbc(odbc, DbKind::MariaDb);
    // Taken before anything is created; the final comparison needs it to show that the drop leaves
    // the procedures already there alone.
    const QStringList before = procedureNames(*c);

    const QList<tw::sample::Procedure> generated = tw::sample::syntheticProcedures(40);
    for (const tw::sample::Procedure &p : generated)
        c->execute(tw::sample::createProcedureSql(DbKind::MariaDb, p));
    // Every one runs over the sample's tables, with NULL for every parameter.
    for (const tw::sample::Procedure &p : generated) {
        // Adds the procedure's name to a failure message, which would otherwise not tell the
        // rounds of the loop apart.
        SCOPED_TRACE(p.name.toStdString());
        EXPECT_NO_THROW(c->callProcedure(p.name, {}));
    }
    // Each creation must add one name, so the sum shows that all 40 are in place before the drop.
    EXPECT_EQ(procedureNames(*c).size(), before.size() + generated.size());

    tw::sample::dropSyntheticProcedures(*c);
    EXPECT_EQ(procedureNames(*c), before);
}

}  // namespace
