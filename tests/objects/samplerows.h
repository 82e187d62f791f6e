#pragma once

#include "sample/sample.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace tw::test {

// The generated sample as its generator describes it: tests find rows with
// the properties they need here and read the expected texts from them.
class SampleRows {
public:
    using Row = std::function<QVariant(const char *column)>;

    static const SampleRows &instance();

    // The first row of a table for which the condition holds; fails the
    // test (throws) when there is none.
    Row first(const char *table, const std::function<bool(const Row &)> &condition) const;
    // Whether a value occurs in a column of a table (any case).
    bool contains(const char *table, const char *column, const QString &value) const;

private:
    SampleRows();
    sample::Database m_db;
};

// A row's text as the description shows it.
inline QString text(const SampleRows::Row &row, const char *column)
{
    return row(column).toString();
}

}  // namespace tw::test
