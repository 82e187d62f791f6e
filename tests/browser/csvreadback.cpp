/*
 * Loads a CSV file into an in-memory SQLite table through the sqlite3 command line shell, reads
 * the table back as JSON and turns each row into a list of strings.
 */
#include "csvreadback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace tw::test {

QList<QStringList> readCsvWithSqlite(const QString &file, int columns)
{
    // The columns get no type, so SQLite keeps a field such as 12345 as text and JSON shows it as
    // a string. toString() below would turn a JSON number into an empty string.
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << u"c"_qs + QString::number(c);
    // With the table made first, .import takes every line as data; JSON output
    // keeps line breaks and quotes inside cells apart from the record layout.
    QProcess shell;
    shell.start(u"sqlite3"_qs, {u":memory:"_qs, u"create table t("_qs + names.join(u',') + u")"_qs,
                                u".import --csv '"_qs + file + u"' t"_qs, u".mode json"_qs,
                                u"select "_qs + names.join(u',') + u" from t order by rowid"_qs});
    // Also false when the program could not be started, not just after 60 seconds.
    if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "sqlite3 did not run";
        return {};
    }
    const QByteArray errors = shell.readAllStandardError();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    EXPECT_EQ(shell.exitCode(), 0);
    const QByteArray out = shell.readAllStandardOutput();
    QList<QStringList> records;
    // Blank output counts as no records; the JSON parser would reject it.
    if (out.trimmed().isEmpty())
        return records;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        ADD_FAILURE() << "unreadable sqlite3 output: " << parseError.errorString().toStdString();
        return {};
    }
    for (const QJsonValue &row : doc.array()) {
        QStringList record;
        for (const QString &name : names)
            record << row.toObject().value(name).toString();
        records << record;
    }
    return records;
}

}  // namespace tw::test
