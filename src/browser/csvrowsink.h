#pragma once

#include "browser/csvexport.h"
#include "browser/tablestream.h"

namespace tw {

// Writes a table's rows as CSV while they are read, in the layout the grid's
// export has: the header line first, and an empty row-header field in front
// of every line. The bytes equal writeGrid over the same rows loaded.
class CsvRowSink : public RowSink {
public:
    explicit CsvRowSink(QIODevice &device) : m_out(device) {}

    void begin(db::Cursor &cursor) override;
    void row(db::Cursor &cursor) override;
    // Writes what is left once the read has ended.
    void finish() { m_out.finish(); }

private:
    csv::LineWriter m_out;
};

}  // namespace tw
