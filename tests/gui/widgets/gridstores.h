/*
 * Builds in-memory row stores that tests bind to a grid, either from given texts or from texts
 * that spell out their own position. The numbered form generates its cells and passes them to the
 * general one, which turns them into UTF-8 and keeps NULL apart from empty text.
 */
#pragma once

// Small stores for grid tests.
#include "platform/db/rowstore.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tw::test {

using Cell = std::optional<QString>;

inline std::shared_ptr<db::RowStore> makeStore(const QStringList &names, const std::vector<std::vector<Cell>> &rows)
{
    auto store = std::make_shared<db::RowStore>(names);
    for (const auto &row : rows) {
        // The views in cells point into these byte arrays, so the arrays have to stay alive and
        // unchanged until appendRow has been called.
        std::vector<QByteArray> utf8;
        utf8.reserve(row.size());
        std::vector<std::optional<QByteArrayView>> cells;
        for (const Cell &c : row) {
            if (c) {
                utf8.push_back(c->toUtf8());
                cells.emplace_back(QByteArrayView(utf8.back()));
            } else {
                // Only a missing optional becomes NULL. An empty QString takes the other branch
                // and is stored as a text of length zero.
                cells.emplace_back(std::nullopt);
            }
        }
        store->appendRow(cells);
    }
    return store;
}

// rows x cols cells "r<row>c<col>" (1-based, as the grid numbers them).
inline std::shared_ptr<db::RowStore> numberedStore(int rows, int cols)
{
    // numberedStore(4, 2) has the columns C1 and C2 and ends with the cell "r4c2", so a test can
    // tell from a text where its cell began.
    QStringList names;
    for (int c = 1; c <= cols; ++c)
        names << QStringLiteral("C%1").arg(c);
    std::vector<std::vector<Cell>> data;
    for (int r = 1; r <= rows; ++r) {
        std::vector<Cell> row;
        for (int c = 1; c <= cols; ++c)
            row.emplace_back(QStringLiteral("r%1c%2").arg(r).arg(c));
        data.push_back(row);
    }
    return makeStore(names, data);
}

}  // namespace tw::test
