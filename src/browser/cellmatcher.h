#pragma once

#include <QByteArray>
#include <QString>

namespace tw {

class GridCells;

// Tests grid cells against a search text without regard to case: either the
// whole cell equals the text, or the text occurs in it. Cells are read as
// UTF-8 into one reused buffer; plain ASCII cells are compared byte by byte
// and only cells with other characters are decoded, so a search over a large
// grid builds almost no strings while non-ASCII letters still match in any
// case (Ü and ü).
class CellMatcher {
public:
    CellMatcher(const QString &searchText, bool exactMatch);

    bool matches(const GridCells &grid, int row, int col);
    // The same test on a text already at hand.
    bool matchesText(const QString &cell) const;

private:
    QString m_text;
    bool m_exact = false;
    // The search text folded to lower case, when the folding is plain ASCII.
    // When it is not, no ASCII cell can match, since folding keeps ASCII
    // letters ASCII.
    bool m_asciiText = false;
    QByteArray m_folded;
    QByteArray m_buffer;
};

}  // namespace tw
