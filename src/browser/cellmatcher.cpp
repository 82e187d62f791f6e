#include "browser/cellmatcher.h"

#include "platform/grid/gridcells.h"

namespace tw {

namespace {

// Qt compares without regard to case by folding one character at a time, so
// the search text is folded the same way (not with toCaseFolded(), which
// may turn one letter into two).
QString foldEachCharacter(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        c = c.toCaseFolded();
    return folded;
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

}  // namespace

CellMatcher::CellMatcher(const QString &searchText, bool exactMatch)
    : m_text(searchText), m_exact(exactMatch)
{
    const QString folded = foldEachCharacter(searchText);
    m_asciiText = isAscii(folded);
    if (m_asciiText)
        m_folded = folded.toLatin1();
}

bool CellMatcher::matchesText(const QString &cell) const
{
    if (m_text.isEmpty())
        return false;
    return m_exact ? cell.compare(m_text, Qt::CaseInsensitive) == 0 : cell.contains(m_text, Qt::CaseInsensitive);
}

bool CellMatcher::matches(const GridCells &grid, int row, int col)
{
    if (m_text.isEmpty())
        return false;
    m_buffer.resize(0);  // keeps the capacity for the next cell
    grid.appendUtf8(row, col, m_buffer);
    if (m_buffer.isEmpty())
        return false;

    bool ascii = true;
    for (char &b : m_buffer) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        if (u >= 'A' && u <= 'Z')
            b = char(u + ('a' - 'A'));
    }
    if (ascii) {
        if (!m_asciiText)
            return false;
        return m_exact ? m_buffer == m_folded : m_buffer.contains(m_folded);
    }
    // Partly lowered ASCII bytes decode the same; case does not matter here.
    return matchesText(QString::fromUtf8(m_buffer));
}

}  // namespace tw
