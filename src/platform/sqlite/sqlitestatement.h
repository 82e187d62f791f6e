#pragma once

#include "platform/db/dberror.h"

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <sqlite3.h>

// What the embedded database's connection and cursors share: statements and
// the text of cells.
namespace tw::db::sqlite {

// Throws the connection's error for a result code: errc::Cancelled for an
// interrupted statement, the database's own message otherwise.
[[noreturn]] void fail(sqlite3 *db, int rc);

class Statement {
public:
    // The text's first statement, with its parameters bound.
    Statement(sqlite3 *db, const QString &sql, const QVariantList &params);
    Statement(Statement &&other) noexcept;
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement &operator=(Statement &&) = delete;

    // The statement of a UTF-8 text that starts at `next`, which then points
    // past it. Blanks, comments and lone semicolons are passed over; with
    // nothing else left, the statement is null (get() == nullptr).
    static Statement following(sqlite3 *db, const char *&next, const char *end);

    static DbError emptyStatement();

    // True while a row is available.
    bool step();
    sqlite3_stmt *get() const { return m_stmt; }

    // Runs the statement to its end and says how many records it changed.
    qint64 runForChanges();

private:
    explicit Statement(sqlite3 *db) : m_db(db) {}

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The text SQLite gives an integer, written to `buffer`: its own conversion
// costs a call chain, a strlen and a change of the value per cell.
// Inline: a large read calls it for every number.
using IntegerBuffer = std::array<char, 20>;  // "-9223372036854775808"
inline QByteArrayView integerText(sqlite3_int64 value, IntegerBuffer &buffer)
{
    // Two digits a step: half the divisions of one at a time.
    static constexpr auto Pairs = [] {
        std::array<char, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[std::size_t(2 * i)] = char('0' + i / 10);
            pairs[std::size_t(2 * i + 1)] = char('0' + i % 10);
        }
        return pairs;
    }();
    char *const end = buffer.data() + buffer.size();
    char *p = end;
    // Negated as unsigned, so that the smallest int64 has a positive twin.
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    while (magnitude >= 100) {
        const std::size_t pair = std::size_t(magnitude % 100) * 2;
        magnitude /= 100;
        p -= 2;
        p[0] = Pairs[pair];
        p[1] = Pairs[pair + 1];
    }
    if (magnitude >= 10) {
        p -= 2;
        p[0] = Pairs[std::size_t(magnitude) * 2];
        p[1] = Pairs[std::size_t(magnitude) * 2 + 1];
    } else {
        *--p = char('0' + magnitude);
    }
    if (value < 0)
        *--p = '-';
    return {p, end - p};
}

// A value's text as UTF-8, converted from a number or another encoding.
inline QByteArrayView valueText(sqlite3_value *value)
{
    const unsigned char *data = sqlite3_value_text(value);
    return {reinterpret_cast<const char *>(data), sqlite3_value_bytes(value)};
}

}  // namespace tw::db::sqlite
