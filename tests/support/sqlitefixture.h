#pragma once

#include "support/printers.h"
#include <QString>
#include <QTemporaryDir>

namespace tw::test {

// Writes a SQLite database file from a script of statements.
void makeSqliteDatabase(const QString &file, const QString &script);

// A temporary folder that plays the local server: ZorvaDb.sqlite and, when
// given, PellmarDb.sqlite, each made from a script.
class SampleFolder {
public:
    explicit SampleFolder(const QString &zorvaScript, const QString &pellmarScript = {});
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Where the generated sample lives in the build tree (empty when absent).
QString generatedSampleFolder();

}  // namespace tw::test
