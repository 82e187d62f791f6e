#include "browser/searchrowsink.h"

#include "platform/db/cursor.h"

namespace tw {

void SearchRowSink::begin(db::Cursor &cursor)
{
    m_columns.clear();
    for (int c = 0; c < cursor.columnCount(); ++c)
        m_columns << cursor.columnName(c);
    m_row = 0;
}

void SearchRowSink::row(db::Cursor &cursor)
{
    ++m_row;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        if (cursor.isNull(c))
            continue;  // reads as empty text, which never matches
        if (!m_matcher.mayMatchNumbers() && cursor.isNumberCell(c))
            continue;
        const QByteArrayView cell = cursor.text(c);
        if (m_matcher.matchesUtf8(cell))
            m_found(m_row, m_columns.at(c), cell);
    }
}

}  // namespace tw
