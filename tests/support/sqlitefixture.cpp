/*
 * Creates SQLite database files for tests by running a script on a new connection, and finds the
 * sample folder of the build tree.
 */
#include "support/sqlitefixture.h"

#include "platform/sqlite/sqliteconnection.h"

#include <QDir>
#include <QFileInfo>

namespace tw::test {

void makeSqliteDatabase(const QString &file, const QString &script)
{
    // The second argument is the file name without its last extension: "ZorvaDb" for
    // ZorvaDb.sqlite.
    db::SqliteConnection connection(file, QFileInfo(file).completeBaseName(),
                                    db::SqliteConnection::Open::CreateIfMissing);
    connection.executeScript(script);
}

SampleFolder::SampleFolder(const QString &zorvaScript, const QString &pellmarScript)
{
    makeSqliteDatabase(m_dir.filePath(QStringLiteral("ZorvaDb.sqlite")), zorvaScript);
    if (!pellmarScript.isEmpty())
        makeSqliteDatabase(m_dir.filePath(QStringLiteral("PellmarDb.sqlite")), pellmarScript);
}

QString generatedSampleFolder()
{
    const QString folder = QDir(QStringLiteral(TW_BINARY_DIR)).filePath(QStringLiteral("sample"));
    // The database file decides, not the folder: a sample folder without ZorvaDb.sqlite counts as
    // absent.
    return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("ZorvaDb.sqlite"))) ? folder : QString();
}

}  // namespace tw::test
