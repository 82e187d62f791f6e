#pragma once

#include "platform/db/celltest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tw {

class GridCells;

// Tests grid cells against a search text without regard to case: either the
// whole cell equals the text, or the text occurs in it. Cells are read as
// UTF-8 where they lie; ASCII is compared byte by byte without regard to
// case, and only a cell with other characters and no such match is decoded,
// so a search over a large table builds almost no strings while non-ASCII
// letters still match in any case (Ü and ü).
// A connection may run it as a db::CellTest while it steps the rows.
class CellMatcher final : public db::CellTest {
public:
    CellMatcher(const QString &searchText, bool exactMatch);

    bool numbersMayPass() const override { return m_mayMatchNumbers; }
    bool passes(QByteArrayView cell) const override;

    bool matches(const GridCells &grid, int row, int col);
    // The same test on a cell's UTF-8 bytes.
    bool matchesUtf8(QByteArrayView cell) const;
    // Whether the text could match a number's text at all (see
    // db::Cursor::isNumberCell); when not, number cells need no reading.
    bool mayMatchNumbers() const { return m_mayMatchNumbers; }
    // The same test on a text already at hand.
    bool matchesText(const QString &cell) const;

private:
    // Whether the folded text occurs in (or, exact, equals) the cell's ASCII
    // bytes without regard to case; `nonAscii` tells, when not, whether the
    // cell has other bytes that decoding might still match.
    bool asciiMatch(QByteArrayView cell, bool &nonAscii) const;

    QString m_text;
    bool m_exact = false;
    // The search text folded to lower case, when the folding is plain ASCII.
    // When it is not, no ASCII cell can match, since folding keeps ASCII
    // letters ASCII.
    bool m_asciiText = false;
    bool m_mayMatchNumbers = true;
    QByteArray m_folded;
    QByteArray m_buffer;  // a grid cell's bytes, reused from cell to cell
};

}  // namespace tw
