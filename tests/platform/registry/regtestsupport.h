/*
 * Shared helpers for the registry tests: a store in a throwaway folder, conversion to and from
 * UTF-16 file bytes, plain file access, a lock that stands in for another writer, and builders for
 * value data in the form the store keeps.
 */
#pragma once

#include "platform/registry/registrystore.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tw::registry::test {

// A store file of its own in a temporary folder, not yet created.
struct TempStore {
    QTemporaryDir dir;
    // Must follow dir, whose path it uses; in reverse order, the store is destroyed before the
    // folder is removed.
    RegistryStore store{dir.filePath(u"registry.db"_qs)};
};

inline QByteArray utf16File(const QString &text)
{
    QByteArray bytes("\xff\xfe");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

inline QString fromUtf16File(const QByteArray &bytes)
{
    EXPECT_TRUE(bytes.startsWith("\xff\xfe"));
    QString text;
    // Starts after the byte order mark and pairs the low byte with the high one.
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8));
    return text;
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Another process's write in progress: holds the store's write lock until
// destroyed, as the store's own writers do (BEGIN IMMEDIATE).
class WriteLock {
public:
    explicit WriteLock(const QString &path)
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }

private:
    sqlite3 *m_db = nullptr;
};

// Lowest byte first: 0x00030078 becomes 78 00 03 00.
inline QByteArray dwordBytes(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// The NUL counts as data, so text("x") has two bytes and text("") one.
inline QByteArray text(const char *utf8)
{
    return QByteArray(utf8).append('\0');
}

}  // namespace tw::registry::test
