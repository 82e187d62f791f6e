#pragma once

// Browsing the sample's tables the way the main window does, on whichever
// database the connection string names: the sample files or the test server.
#include "browser/datadictionary.h"
#include "browser/servercontext.h"
#include "browser/tablebrowser.h"
#include "platform/connectionresolver.h"
#include "fixtures/printers.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tw::test {

inline void checkBrowsingTheSample(const QString &sampleFolder, const QString &connectionString)
{
    db::ConnectionResolver resolver({sampleFolder, QStringLiteral("HOST1")});
    DataDictionary dictionary;
    ASSERT_TRUE(dictionary.load(QDir(QStringLiteral(TW_SOURCE_DIR)).filePath(u"data/ZorvaDataDictionary.xml"_qs)));
    ServerContext context;
    context.connectionString = connectionString;
    TableBrowser browser(context, resolver, dictionary);

    const struct {
        const char16_t *table;
        bool useTables;
        const char16_t *uniqueColumn;  // compared without regard to case
        int locked;
        const char16_t *firstHeader;
    } cases[] = {
        {u"CallHandler", true, u"CallHandlerObjectID", 2, u"Alias"},
        {u"SystemDListMember", true, u"SystemDListObjectID", 1, u"SystemDListObjectID"},  // two-column key
        {u"ReservedAlias", true, u"Alias", 1, u"Alias"},                                    // keyed by Alias
        {u"DirectoryImport", true, u"ImportID", 2, u"Alias"},                               // ALIAS in capitals
        {u"O'Brien Notes", true, u"NoteID", 1, u"NoteID"},
        {u"Rates]2025", true, u"RateID", 1, u"RateID"},
        {u"Übersicht Zähler", true, u"ZählerNr", 1, u"ZählerNr"},
        {u"vw_Callhandler", false, u"CallHandlerObjectID", 2, u"Alias"},  // the key of the base table
        {u"vw_Subscriber_Global", false, u"SubscriberObjectID", 2, u"Alias"},
    };
    for (const auto &c : cases) {
        const QString table = QString::fromUtf16(c.table);
        SCOPED_TRACE(table.toStdString());
        context.useTables = c.useTables;
        const TableLoad load = browser.loadTable(table, {true, true});
        ASSERT_TRUE(load.columns) << "no column list";
        ASSERT_FALSE(load.error) << load.error->description().toStdString();
        ASSERT_TRUE(load.data) << "no rows";
        EXPECT_GT(load.data->rowCount(), 0);
        EXPECT_EQ(load.rowCount, QString::number(load.data->rowCount()));
        EXPECT_EQ(load.data->columnCount(), load.columns->rowCount());
        EXPECT_EQ(browser.uniqueColumnName().toLower(), QString::fromUtf16(c.uniqueColumn).toLower());
        EXPECT_EQ(load.lockedColumns, c.locked);
        EXPECT_EQ(load.data->columnNames().value(0).toLower(), QString::fromUtf16(c.firstHeader).toLower());
        if (!QString::fromUtf16(c.uniqueColumn).isEmpty()) {
            EXPECT_EQ(load.columns->text(load.uniqueColumnRow - 1, 0).toLower(),
                      QString::fromUtf16(c.uniqueColumn).toLower());
        }
        EXPECT_TRUE(load.tableInfo.startsWith(u"Table: "_qs + table + u"\r\n\r\nDescription: "));
    }

    // A dictionary entry under its own name, apostrophe and all.
    context.useTables = true;
    EXPECT_TRUE(browser.loadTable(u"O'Brien Notes"_qs, {}).tableInfo.contains(u"Notes: "_qs));
    EXPECT_FALSE(browser.columnInfo(u"NoteID"_qs).isEmpty());
    // A table that is not there: no rows under no headers and the
    // database's error, no exception.
    const TableLoad missing = browser.loadTable(u"NoSuchTable"_qs, {});
    ASSERT_TRUE(missing.data);
    EXPECT_EQ(missing.data->rowCount(), 0);
    EXPECT_EQ(missing.data->columnCount(), 0);
    EXPECT_TRUE(missing.error);
    EXPECT_TRUE(missing.rowCount.isEmpty());
}

}  // namespace tw::test
