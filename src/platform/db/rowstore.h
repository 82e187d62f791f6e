#pragma once

#include "platform/db/cursor.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace tw::db {

// All rows of a result in compact form: each row is a run of cells, each cell
// a varint of (length + 1) followed by its UTF-8 bytes, 0 marking NULL. Rows
// live in large chunks so that a million rows cost a handful of allocations
// and about one byte per cell beyond the text itself. Cells are decoded only
// when somebody asks for them.
class RowStore {
public:
    RowStore() = default;
    explicit RowStore(QStringList columnNames);

    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;
    RowStore(RowStore &&) noexcept = default;
    RowStore &operator=(RowStore &&) noexcept = default;

    const QStringList &columnNames() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    qsizetype rowCount() const { return m_rowCount; }

    // Copies the cursor's current row.
    void appendFrom(Cursor &cursor);
    // Appends a row given cell by cell; std::nullopt is NULL.
    void appendRow(const std::vector<std::optional<QByteArrayView>> &cells);
    // Appends a row as Cursor::rowCells() gives it, numbers with their text;
    // columns past `count` are NULL.
    void appendCells(const Cursor::RowCell *cells, std::size_t count)
    {
        writeRow(cells, std::min(std::size_t(columnCount()), count));
    }

    // std::nullopt for NULL. The view stays valid while the store lives.
    std::optional<QByteArrayView> cell(qsizetype row, int column) const;
    bool isNull(qsizetype row, int column) const { return !cell(row, column).has_value(); }
    // The cell's text; NULL reads as empty text.
    QString text(qsizetype row, int column) const;

    // Whether a column held binary cells (stored as their "0x..." text), as
    // the cursor said once the result was read.
    bool isBinaryColumn(int column) const
    {
        return column >= 0 && std::size_t(column) < m_binary.size() && m_binary[std::size_t(column)];
    }
    void setBinaryColumns(std::vector<bool> binary) { m_binary = std::move(binary); }

    // Between these two calls the store's memory is made resident a chunk
    // ahead on a thread of its own, so that the kernel clears the pages of a
    // large read beside it rather than inside it. endBulkAppend() gives back
    // the chunk the read did not need.
    void beginBulkAppend() { m_bulk = true; }
    void endBulkAppend();

    // Bytes held for the cells, for memory accounting.
    std::size_t storedBytes() const { return m_storedBytes; }

private:
    // Writes the first `present` cells, and NULL for the columns after
    // them, straight into the chunk the row fits.
    void writeRow(const Cursor::RowCell *cells, std::size_t present);
    // Where a row of `need` bytes goes, in a new chunk when the last is full;
    // endRow() then records the row that was written there.
    unsigned char *beginRow(std::size_t need);
    void endRow(std::size_t used);
    const unsigned char *rowStart(qsizetype row) const;

    struct FreeChunk {
        void operator()(unsigned char *p) const;
    };
    using Chunk = std::unique_ptr<unsigned char[], FreeChunk>;
    // A chunk of `size` bytes, the one made ready ahead when it fits;
    // `resident` says whether its pages are in memory already.
    Chunk takeChunk(std::size_t size, bool &resident);

    QStringList m_columns;
    std::vector<Chunk> m_chunks;
    std::vector<std::size_t> m_chunkSizes;
    std::size_t m_used = 0;  // bytes used in the last chunk
    // Where each row starts, in blocks of BlockRows rows: a large table never
    // copies the rows it has, and a small one grows the first block only.
    // Four bytes a row, its offset in its chunk; the block notes the few rows
    // at which a new chunk begins.
    static constexpr std::size_t BlockRows = std::size_t(1) << 15;
    struct RowBlock {
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint32_t> chunkFirstRows;  // ascending, the first is 0
        std::vector<std::uint32_t> chunks;          // the chunk from each of those rows on
    };
    std::vector<RowBlock> m_rows;
    qsizetype m_rowCount = 0;
    std::size_t m_populated = 0;  // bytes of the last chunk made resident ahead
    std::vector<Cursor::RowCell> m_rowCells;  // the row being appended
    std::size_t m_storedBytes = 0;
    std::vector<bool> m_binary;
    bool m_bulk = false;
    std::future<Chunk> m_ahead;  // the next full-size chunk, while a bulk append runs
};

}  // namespace tw::db
