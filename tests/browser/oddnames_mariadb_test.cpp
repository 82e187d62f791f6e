// Names that hold statement punctuation, read from the test server the way
// the main window reads a table. The server parses them well in brackets, but
// the ODBC driver reads each statement first and cut it at "; --".
#include "browser/datadictionary.h"
#include "browser/servercontext.h"
#include "browser/tablebrowser.h"
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "fixtures/mariadb.h"
#include "fixtures/printers.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Creates a table whose name, key and columns hold semicolons, comment marks, brackets and quotes,
// then loads it through TableBrowser. Each extra column stores "is " plus its own name, so a name
// cut short or a value read from the wrong column shows up as a mismatch.
TEST(OddNamesOnMariaDb, TableViewReadsColumnsNamedWithStatementPunctuation)
{
    db::ConnectionResolver resolver({QString(), QStringLiteral("HOST1")});
    // This first connection names no database, because OddNames may not exist until the statement
    // has run. The one used below names it.
    resolver.connect(test::mariadbConnectionString())->execute(u"CREATE DATABASE IF NOT EXISTS OddNames"_qs);
    const QString connectionString = test::mariadbConnectionString(u"OddNames"_qs);
    const auto db = resolver.connect(connectionString);
    auto q = [](const QString &name) { return db::quoteIdentifier(db::DbKind::MariaDb, name); };

    // The server keeps table names in lower case.
    const QString table = u"odd; --] 'name`"_qs;
    const QString key = u"id; --"_qs;
    const QStringList others{u"v; x; --"_qs, u"a]b"_qs, u"it's"_qs, u"back`tick"_qs, u"c#d /* e"_qs, u"f?g"_qs};
    // A table left from an earlier run would make CREATE fail.
    db->execute(u"DROP TABLE IF EXISTS " + q(table));
    QString create = u"CREATE TABLE " + q(table) + u" (" + q(key) + u" INT PRIMARY KEY, Alias VARCHAR(20)";
    for (const QString &name : others)
        create += u", " + q(name) + u" VARCHAR(20)";
    db->execute(create + u')');
    // The INSERT lists no columns, so values must follow the order of CREATE: key, Alias, then
    // others.
    QVariantList values{7, u"seven"_qs};
    QStringList marks{u"?"_qs, u"?"_qs};
    for (const QString &name : others) {
        values << QVariant(u"is " + name);
        marks << u"?"_qs;
    }
    db->execute(u"INSERT INTO " + q(table) + u" VALUES (" + marks.join(u", ") + u')', values);

    ServerContext context;
    context.connectionString = connectionString;
    context.useTables = true;
    DataDictionary dictionary;
    TableBrowser browser(context, resolver, dictionary);
    const TableLoad load = browser.loadTable(table, LockOptions{});
    ASSERT_FALSE(load.error) << load.error->description().toStdString();
    ASSERT_TRUE(load.columns);
    EXPECT_EQ(load.columns->rowCount(), others.size() + 2);
    EXPECT_EQ(browser.uniqueColumnName(), key);
    EXPECT_EQ(load.lockedColumns, 2);
    ASSERT_EQ(load.data->rowCount(), 1);
    const QStringList headers = load.data->columnNames();
    ASSERT_EQ(headers.size(), others.size() + 2);
    // The key was created first, yet Alias leads, because both are locked in front with Alias
    // ahead of the key.
    EXPECT_EQ(headers.mid(0, 2), (QStringList{u"Alias"_qs, key}));
    EXPECT_EQ(load.data->text(0, 1), u"7"_qs);
    for (const QString &name : others) {
        SCOPED_TRACE(name.toStdString());
        // indexOf gives -1 for a missing header, so the check for at least 2 catches both a lost
        // name and one placed among the locked columns.
        const int column = int(headers.indexOf(name));
        ASSERT_GE(column, 2);
        EXPECT_EQ(load.data->text(0, column), u"is " + name);
    }
    EXPECT_EQ(browser.refresh()->rowCount(), 1);
}

}  // namespace
