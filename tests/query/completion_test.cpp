// The completion lists on the sample, and the editor's member-list lookup.
#include "platform/db/dberror.h"
#include "platform/sqlite/sqliteconnection.h"
#include "query/completion.h"
#include "query/memberlist.h"
#include "fixtures/sqlitefixture.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Empty when there is no sample folder; the tests assert on that before they open the file.
QString sampleFile()
{
    const QString folder = test::generatedSampleFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(u"ZorvaDb.sqlite"_qs);
}

// Names in the order a case-insensitive server sorts them.
QStringList serverOrder(QStringList names)
{
    // A fixed locale keeps the expected order the same whatever the machine's own locale is.
    QCollator collator(QLocale(QLocale::English));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

// A table's columns straight from SQLite, sorted here.
QStringList columnsByName(db::Connection &c, const QString &table)
{
    QStringList names;
    const auto cursor = c.query(u"select name from pragma_table_info(?)"_qs, {table});
    while (cursor->next())
        names << QString::fromUtf8(cursor->text(0));
    return serverOrder(names);
}

}  // namespace

// Compares the built lists with ones worked out here from sqlite_master: views first, then tables,
// each group sorted by itself.
TEST(CompletionOnSample, ListsVwViewsThenTablesWithTheirColumnsByName)
{
    ASSERT_FALSE(sampleFile().isEmpty()) << "the sample is built with the program (target 'sample')";
    db::SqliteConnection c(sampleFile(), u"ZorvaDb"_qs);
    const CompletionLists lists = buildCompletionLists(c);

    // The oracle: SQLite's own list, filtered and sorted here.
    QStringList views, tables;
    const auto all = c.query(u"select type, name from sqlite_master"_qs);
    while (all->next()) {
        const QString name = QString::fromUtf8(all->text(1));
        // The sizes stand for the pattern's "_", which needs one more character: "vw" alone is no
        // match, but "vwD..." is. In the same way a table named just "conflict" would stay in the
        // list, while any longer name that starts so drops out.
        if (all->text(0) == "view" && name.startsWith(u"vw"_qs, Qt::CaseInsensitive) && name.size() >= 3)
            views << name;
        else if (all->text(0) == "table" && !name.startsWith(u"sqlite_"_qs)
                 && !(name.startsWith(u"conflict"_qs, Qt::CaseInsensitive) && name.size() >= 9))
            tables << name;
    }
    EXPECT_EQ(lists.tables, serverOrder(views) + serverOrder(tables));
    EXPECT_TRUE(views.contains(u"vwDirectoryListing"_qs));  // "_" in the pattern is any one character
    EXPECT_FALSE(tables.contains(u"ConflictResolution"_qs));  // and so is "conflict" with any other one
    EXPECT_FALSE(tables.contains(u"conflict_Subscriber"_qs));

    for (const QString &name : {u"CallHandler"_qs, u"vw_Callhandler"_qs, u"O'Brien Notes"_qs, u"Rates]2025"_qs}) {
        // An assert, since the next line dereferences the pointer.
        ASSERT_NE(lists.columnsOf(name), nullptr) << name.toStdString();
        EXPECT_EQ(*lists.columnsOf(name), columnsByName(c, name)) << name.toStdString();
        EXPECT_FALSE(lists.columnsOf(name)->isEmpty()) << name.toStdString();
    }
    // This compares pointers, not contents: both spellings must lead to the same stored list.
    EXPECT_EQ(lists.columnsOf(u"callhandler"_qs), lists.columnsOf(u"CallHandler"_qs));
    // A name that is not listed gives a null pointer, which differs from a listed name whose
    // column list is empty.
    EXPECT_EQ(lists.columnsOf(u"conflict_Subscriber"_qs), nullptr);

    // The words are the column lists joined in the order of the tables, neither sorted again nor
    // freed of duplicates: a column that two tables share stands there twice.
    QStringList words;
    for (const QString &name : lists.tables)
        words += lists.columns.value(name);
    EXPECT_EQ(lists.columnWords, words);

    // Opening the query builder again builds the same set, not a second one.
    EXPECT_EQ(buildCompletionLists(c), lists);
    // Reading the columns name by name must give the same lists as the default call.
    EXPECT_EQ(buildCompletionLists(c, {}, ColumnReads::PerName), lists);
}

// Names the old columns query could not quote, and a view SQLite cannot
// describe any more, in a copy of the sample.
TEST(CompletionOnSample, OddNamesGetTheirColumnsAndABrokenViewOnlyLosesItsOwn)
{
    ASSERT_FALSE(sampleFile().isEmpty());
    QTemporaryDir dir;
    // The script below changes the schema, so it runs on a copy and the shared sample stays as it
    // is. The connection is declared after the directory and therefore closes before the directory
    // is removed.
    const QString copy = dir.filePath(u"ZorvaDb.sqlite"_qs);
    ASSERT_TRUE(QFile::copy(sampleFile(), copy));
    db::SqliteConnection c(copy, u"ZorvaDb"_qs);
    // Inside a quoted identifier a doubled quote stands for one. SQLite drops a table even if a
    // view still reads it, so vw_Broken stays in the schema while its columns can no longer be
    // resolved.
    c.executeScript(uR"(CREATE TABLE "Kunde's ""Liste""" ("Zeile" int, "Wert's" text, "[Alt]" text);
                        CREATE VIEW "vw_Kunde's" AS SELECT "Wert's" FROM "Kunde's ""Liste""";
                        CREATE TABLE Gone (a int);
                        CREATE VIEW vw_Broken AS SELECT a FROM Gone;
                        DROP TABLE Gone;)"_qs);

    const CompletionLists lists = buildCompletionLists(c);
    // By bare character codes "[" would come after "W" and "Z"; the expected order puts it first.
    EXPECT_EQ(lists.columns.value(u"Kunde's \"Liste\""_qs), (QStringList{u"[Alt]"_qs, u"Wert's"_qs, u"Zeile"_qs}));
    EXPECT_EQ(lists.columns.value(u"vw_Kunde's"_qs), QStringList{u"Wert's"_qs});
    ASSERT_TRUE(lists.tables.contains(u"vw_Broken"_qs));
    // The default value would come back if the key were absent, so this tells an entry with no
    // columns from no entry at all.
    EXPECT_EQ(lists.columns.value(u"vw_Broken"_qs, {u"missing"_qs}), QStringList());
    EXPECT_EQ(lists.columns.value(u"CallHandler"_qs), columnsByName(c, u"CallHandler"_qs));

    EXPECT_EQ(buildCompletionLists(c, {}, ColumnReads::PerName), lists);
}

TEST(CompletionOnSample, ACancelEndsTheBuild)
{
    ASSERT_FALSE(sampleFile().isEmpty());
    db::SqliteConnection c(sampleFile(), u"ZorvaDb"_qs);
    int reports = 0;
    try {
        // The callback returns true for reports 1 and 2 and false for the third, which must end
        // the build with an exception.
        buildCompletionLists(c, [&](qint64) { return ++reports < 3; });
        FAIL() << "the build went on";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.number(), db::errc::Cancelled);
    }
    // Exactly three: after the refusal the callback is not asked again.
    EXPECT_EQ(reports, 3);
}

// Feeds memberList a text, a caret and the F1 flag, on lists filled by hand so that no database is
// needed.
TEST(MemberList, OffersTheListTheCaretAsksFor)
{
    CompletionLists lists;
    lists.tables = {u"vw_Callhandler"_qs, u"CallHandler"_qs, u"O'Brien Notes"_qs, u"Rates]2025"_qs,
                    QString::fromUtf8("Täble"), u"Empty"_qs};
    const QStringList handler = {u"Alias"_qs, u"CallHandlerObjectID"_qs};
    const QStringList notes = {u"Display Name"_qs, u"NoteID"_qs};
    const QStringList rates = {u"RateID"_qs};
    const QStringList umlaut = {QString::fromUtf8("Äl")};
    lists.columns = {{u"vw_Callhandler"_qs, {u"Alias"_qs}}, {u"CallHandler"_qs, handler}, {u"O'Brien Notes"_qs, notes},
                     {u"Rates]2025"_qs, rates}, {QString::fromUtf8("Täble"), umlaut}, {u"Empty"_qs, {}}};

    struct Case {
        const char *text;  // "|" marks the caret
        bool f1;
        // nullopt means that no list is offered; an empty list means that the table is known but
        // has no columns, as for "Empty".
        std::optional<QStringList> expected;
    };
    const std::optional<QStringList> none;
    // With F1 the tables are offered whatever stands before the caret. Otherwise a listed name
    // directly before the dot decides, after removing brackets or quotes, so [Rates]]2025] finds
    // Rates]2025. Letters typed after the dot do not narrow the list: "CallHandler.Al" still gives
    // all of the handler's columns. Aliases such as "c" are not resolved, and a string or comment
    // still open at the caret gives nothing, while a closed one does no harm.
    const Case cases[] = {
        {"SELECT Call|", true, lists.tables},
        {"SELECT CallHandler.|", true, lists.tables},
        {"SELECT CallHandler.|", false, handler},
        {"SELECT CallHandler.Al|", false, handler},
        {"SELECT CallHandler.Al|ias FROM x", false, handler},
        {"SELECT x FROM [CallHandler].Obj|", false, handler},
        {"SELECT callhandler.|", false, handler},
        {"SELECT Zorvadb.dbo.CallHandler.Al|", false, handler},
        {"SELECT [ CallHandler ].|", false, handler},
        {"SELECT CallHandler.[Al|", false, handler},
        {"/* note */ CallHandler.|", false, handler},
        {"-- note\nCallHandler.|", false, handler},
        {"SELECT [O'Brien Notes].No|", false, notes},
        {"SELECT \"O'Brien Notes\".|", false, notes},
        {"SELECT [Rates]]2025].|", false, rates},
        {"SELECT 'Grüße 😀', Täble.Äl|", false, umlaut},
        {"SELECT Empty.|", false, QStringList()},
        {"SELECT c.Al| FROM CallHandler c", false, none},
        {"SELECT Nope.|", false, none},
        {"SELECT CallHandler .|", false, none},
        {"SELECT Call|", false, none},
        {"SELECT 1.|", false, none},
        {"SELECT CallHandler|.Alias", false, none},
        {"SELECT 'CallHandler.|", false, none},
        {"-- CallHandler.|", false, none},
        {"/* CallHandler.|", false, none},
        {"SELECT [].|", false, none},
        {"|CallHandler.", false, none},
    };
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.text);
        // The marker's index becomes the caret once the marker is taken out: "SELECT Call|" gives
        // 11, the end of the text. It counts UTF-16 units, so the emoji in the "Täble" row takes
        // two, and a caret counted in characters would be off by one there.
        const qsizetype caret = text.indexOf(u'|');
        text.remove(caret, 1);
        EXPECT_EQ(memberList(lists, text, caret, c.f1), c.expected) << c.text << (c.f1 ? " (F1)" : "");
    }
    // The text has 12 units, so 99 has to act like 12.
    EXPECT_EQ(memberList(lists, u"CallHandler."_qs, 99, false), handler);  // a caret past the end
}
