#include "platform/db/rowstore.h"

#include "platform/db/cursor.h"

#include <cstring>

namespace tw::db {

namespace {

constexpr std::size_t ChunkSize = std::size_t(4) << 20;

void putVarint(std::string &out, std::uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(char((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

std::uint64_t getVarint(const unsigned char *&p)
{
    std::uint64_t v = 0;
    int shift = 0;
    while (*p & 0x80) {
        v |= std::uint64_t(*p++ & 0x7f) << shift;
        shift += 7;
    }
    v |= std::uint64_t(*p++) << shift;
    return v;
}

}  // namespace

RowStore::RowStore(QStringList columnNames) : m_columns(std::move(columnNames)) {}

void RowStore::beginRow() { m_scratch.clear(); }

void RowStore::addCell(std::optional<QByteArrayView> cell)
{
    if (!cell) {
        putVarint(m_scratch, 0);
        return;
    }
    putVarint(m_scratch, std::uint64_t(cell->size()) + 1);
    m_scratch.append(cell->data(), std::size_t(cell->size()));
}

void RowStore::commitRow()
{
    const std::size_t need = m_scratch.size();
    if (m_chunks.empty() || m_used + need > m_chunkSizes.back()) {
        // A row never spans chunks, so a long one gets a chunk of its own size.
        const std::size_t size = need > ChunkSize ? need : ChunkSize;
        m_chunks.push_back(std::make_unique_for_overwrite<unsigned char[]>(size));
        m_chunkSizes.push_back(size);
        m_used = 0;
    }
    std::memcpy(m_chunks.back().get() + m_used, m_scratch.data(), need);
    m_rows.push_back({std::uint32_t(m_chunks.size() - 1), std::uint32_t(m_used)});
    m_used += need;
    m_storedBytes += need;
}

void RowStore::appendFrom(Cursor &cursor)
{
    beginRow();
    for (int c = 0; c < columnCount(); ++c) {
        if (cursor.isNull(c))
            addCell(std::nullopt);
        else
            addCell(cursor.text(c));
    }
    commitRow();
}

void RowStore::appendRow(const std::vector<std::optional<QByteArrayView>> &cells)
{
    beginRow();
    for (int c = 0; c < columnCount(); ++c)
        addCell(c < int(cells.size()) ? cells[std::size_t(c)] : std::optional<QByteArrayView>{});
    commitRow();
}

const unsigned char *RowStore::rowStart(qsizetype row) const
{
    const RowRef ref = m_rows[std::size_t(row)];
    return m_chunks[ref.chunk].get() + ref.offset;
}

std::optional<QByteArrayView> RowStore::cell(qsizetype row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return std::nullopt;
    const unsigned char *p = rowStart(row);
    for (int c = 0;; ++c) {
        const std::uint64_t tag = getVarint(p);
        const std::size_t len = tag ? std::size_t(tag - 1) : 0;
        if (c == column) {
            if (!tag)
                return std::nullopt;
            return QByteArrayView(reinterpret_cast<const char *>(p), qsizetype(len));
        }
        p += len;
    }
}

QString RowStore::text(qsizetype row, int column) const
{
    const auto c = cell(row, column);
    return c ? QString::fromUtf8(*c) : QString();
}

}  // namespace tw::db
