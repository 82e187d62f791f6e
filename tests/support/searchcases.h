#pragma once

// Searches across the tables of the generated sample that tramwick-cli and
// the main window both run. Each must stop at the same cells in the same
// order: the ones worked out here with plain string comparison over the
// tables as the window's grid loads them.
#include "browser/rowstorecells.h"
#include "browser/tablebrowser.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tw::test {

struct SearchCase {
    const char *what;
    QString text;
    bool exact;
    bool inSample;  // whether the sample holds it, so that the case checks something
};

inline QList<SearchCase> sampleSearchCases()
{
    return {
        {"a word, inside longer texts too", QStringLiteral("operator"), false, true},
        {"the word as whole cells only, typed in another case", QStringLiteral("OPERATOR"), true, true},
        {"a name with non-ASCII letters, typed in upper case", QStringLiteral("BR\u00C4NNSTR\u00D6M"), false, true},
        {"a text nobody holds", QStringLiteral("zq-no-such-text-4711"), false, false},
    };
}

// A listed table's cells as the window's grid shows them after a load.
struct LoadedTable {
    QString table;
    RowStoreCells cells;
};

// Every table of the list whose rows could be read, in the list's order.
inline QList<LoadedTable> loadTables(TableBrowser &browser, const QStringList &tables)
{
    QList<LoadedTable> loaded;
    for (const QString &table : tables) {
        const TableLoad load = browser.loadTable(table, LockOptions{});
        if (load.data)
            loaded.append({table, RowStoreCells(load.data)});
    }
    return loaded;
}

struct SearchHit {
    QString table;
    int row = 0;     // data row, from 1
    QString column;  // the column's header
    QString value;

    // "table<TAB>row<TAB>column": where the match is, as both tools name it.
    QString place() const { return table + u'\t' + QString::number(row) + u'\t' + column; }
};

// The search's matches in the window's order: tables down the list, rows
// down each grid, columns across it from the row-header column.
inline QList<SearchHit> expectedSearchHits(const QList<LoadedTable> &tables, const QString &text, bool exact)
{
    QList<SearchHit> hits;
    for (const LoadedTable &loaded : tables) {
        const RowStoreCells &grid = loaded.cells;
        for (int r = 1; r < grid.rows(); ++r) {
            for (int c = 0; c < grid.cols(); ++c) {
                const QString cell = grid.textMatrix(r, c);
                const bool hit = exact ? cell.compare(text, Qt::CaseInsensitive) == 0
                                       : cell.contains(text, Qt::CaseInsensitive);
                if (hit)
                    hits.append({loaded.table, r, grid.textMatrix(0, c), cell});
            }
        }
    }
    return hits;
}

inline QStringList places(const QList<SearchHit> &hits)
{
    QStringList out;
    for (const SearchHit &hit : hits)
        out << hit.place();
    return out;
}

}  // namespace tw::test
