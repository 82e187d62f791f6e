#include "browser/csvrowsink.h"

#include "platform/db/cursor.h"

namespace tw {

void CsvRowSink::begin(db::Cursor &cursor)
{
    m_out.field({});
    for (int c = 0; c < cursor.columnCount(); ++c)
        m_out.field(cursor.columnName(c).toUtf8());
    m_out.endLine();
}

void CsvRowSink::row(db::Cursor &cursor)
{
    m_out.field({});
    for (int c = 0; c < cursor.columnCount(); ++c) {
        // NULL is written like empty text, as the grid shows it.
        if (cursor.isNull(c))
            m_out.field({});
        else
            m_out.field(cursor.text(c));
    }
    m_out.endLine();
}

}  // namespace tw
