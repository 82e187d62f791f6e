#pragma once

// Binary cells of the sample's recorded greetings, loaded the way the main
// window loads them and exported the way it exports them, on whichever
// database the connection string names: the sample files or the test server.
#include "browser/csvexport.h"
#include "browser/datadictionary.h"
#include "browser/rowstorecells.h"
#include "browser/servercontext.h"
#include "browser/tablebrowser.h"
#include "csvreadback.h"
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "fixtures/printers.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tw::test {

inline void checkBinaryCells(const QString &sampleFolder, const QString &connectionString)
{
    db::ConnectionResolver resolver({sampleFolder, QStringLiteral("HOST1")});
    DataDictionary dictionary;
    ServerContext context;
    context.connectionString = connectionString;
    TableBrowser browser(context, resolver, dictionary);

    // The database's own hex of every recorded greeting, by rule.
    const auto connection = resolver.connect(connectionString);
    const db::DbKind kind = connection->kind();
    auto cursor = connection->query(u"SELECT " + db::quoteIdentifier(kind, u"MessagingRuleObjectID") + u", HEX("
                                    + db::quoteIdentifier(kind, u"GreetingAudio") + u") FROM "
                                    + db::quoteIdentifier(kind, u"MessagingRule") + u" WHERE "
                                    + db::quoteIdentifier(kind, u"GreetingAudio") + u" IS NOT NULL");
    QHash<QString, QString> expected;
    while (cursor->next())
        expected.insert(QString::fromUtf8(cursor->text(0)), u"0x" + QString::fromUtf8(cursor->text(1)));
    ASSERT_FALSE(expected.isEmpty()) << "the sample has no recorded greeting";

    const TableLoad load = browser.loadTable(u"MessagingRule"_qs, LockOptions{});
    ASSERT_FALSE(load.error) << load.error->description().toStdString();
    const QStringList headers = load.data->columnNames();
    const int id = int(headers.indexOf(u"MessagingRuleObjectID"_qs));
    const int audio = int(headers.indexOf(u"GreetingAudio"_qs));
    ASSERT_GE(id, 0);
    ASSERT_GE(audio, 0);
    for (int c = 0; c < load.data->columnCount(); ++c)
        EXPECT_EQ(load.data->isBinaryColumn(c), c == audio) << headers[c].toStdString();

    qsizetype recorded = 0;
    for (qsizetype r = 0; r < load.data->rowCount(); ++r) {
        const auto it = expected.constFind(load.data->text(r, id));
        if (it == expected.cend()) {
            EXPECT_TRUE(load.data->isNull(r, audio));
            continue;
        }
        ++recorded;
        ASSERT_EQ(load.data->text(r, audio), *it);
    }
    EXPECT_EQ(recorded, expected.size());

    // The export is text a CSV reader takes back cell for cell, with no raw
    // bytes of the recordings in it.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"MessagingRule_Export.CSV"_qs);
    csv::saveGrid(RowStoreCells(load.data), csv::Rows::All, file);
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    EXPECT_FALSE(utf8.hasError());
    EXPECT_TRUE(decoded.startsWith(u","_qs + headers.join(u',')));
    EXPECT_FALSE(bytes.contains("RIFF"));
    const QList<QStringList> records = readCsvWithSqlite(file, int(headers.size()) + 1);
    ASSERT_EQ(records.size(), load.data->rowCount() + 1);
    for (qsizetype r = 0; r < load.data->rowCount(); ++r) {
        const QStringList &record = records[r + 1];
        EXPECT_EQ(record.value(audio + 1), expected.value(record.value(id + 1)));
    }
}

}  // namespace tw::test
