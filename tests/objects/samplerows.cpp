/*
 * Looks up rows and values in one shared in-memory sample database. The database is built at the
 * first call of instance(), and both lookups scan a table in stored order.
 */
#include "samplerows.h"

#include <stdexcept>

namespace tw::test {

const SampleRows &SampleRows::instance()
{
    static const SampleRows rows;
    return rows;
}

SampleRows::SampleRows() : m_db(sample::zorvaDatabase()) {}

SampleRows::Row SampleRows::first(const char *table, const std::function<bool(const Row &)> &condition) const
{
    const sample::Table *t = m_db.findTable(QString::fromUtf8(table));
    if (!t)
        throw std::logic_error(std::string("the sample has no table ") + table);
    for (qsizetype r = 0; r < t->rows.size(); ++r) {
        // The row holds the table pointer and an index, not copies of the cells. It stays usable
        // after the return because the shared instance keeps its database until the program ends.
        Row row = [t, r](const char *column) { return t->value(int(r), QString::fromUtf8(column)); };
        if (condition(row))
            return row;
    }
    throw std::logic_error(std::string("no row of the wanted kind in ") + table);
}

bool SampleRows::contains(const char *table, const char *column, const QString &value) const
{
    const sample::Table *t = m_db.findTable(QString::fromUtf8(table));
    const int c = t->columnIndex(QString::fromUtf8(column));
    for (const QVariantList &row : t->rows)
        if (row[c].toString().compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace tw::test
