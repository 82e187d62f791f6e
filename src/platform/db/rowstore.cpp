#include "platform/db/rowstore.h"

#include "platform/db/cursor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <sys/mman.h>

namespace tw::db {

namespace {

constexpr std::size_t FirstChunkSize = std::size_t(64) << 10;
constexpr std::size_t ChunkSize = std::size_t(4) << 20;
constexpr std::size_t HugePage = std::size_t(2) << 20;

// Small results stay small: chunks start at 64 KiB and double up to 4 MiB.
std::size_t chunkSizeFor(std::size_t chunks, std::size_t need)
{
    const std::size_t grown = chunks >= 6 ? ChunkSize : FirstChunkSize << chunks;
    return need > grown ? need : grown;
}

// Big chunks are aligned to huge pages and the kernel is asked to back them
// so: filling a large table then takes a few hundred page faults, not tens
// of thousands.
unsigned char *allocateChunk(std::size_t size)
{
    void *p = nullptr;
    if (size >= HugePage) {
        const std::size_t rounded = (size + HugePage - 1) / HugePage * HugePage;
        p = std::aligned_alloc(HugePage, rounded);
        if (p)
            madvise(p, rounded, MADV_HUGEPAGE);
    } else {
        p = std::malloc(size);
    }
    if (!p)
        throw std::bad_alloc();
    return static_cast<unsigned char *>(p);
}

// Makes memory resident in one call: when the kernel has no huge page to
// give, a fault per small page would cost more than the copying. A failure
// only leaves the faults.
void makeResident(unsigned char *p, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    madvise(p, size, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)size;
#endif
}

// A cell's tag, its length + 1, as a varint of at most this many bytes:
// a view's length is below 2^63.
constexpr std::size_t MaxTagBytes = 10;

unsigned char *putVarint(unsigned char *out, std::uint64_t v)
{
    while (v >= 0x80) {
        *out++ = static_cast<unsigned char>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    *out++ = static_cast<unsigned char>(v);
    return out;
}

// A text of sizeof(Word) to 2 * sizeof(Word) bytes as two words, which
// overlap when it is shorter than both.
template <typename Word>
inline void copyAsTwoWords(unsigned char *out, const char *in, std::size_t length)
{
    Word head, tail;
    std::memcpy(&head, in, sizeof head);
    std::memcpy(&tail, in + length - sizeof tail, sizeof tail);
    std::memcpy(out, &head, sizeof head);
    std::memcpy(out + length - sizeof tail, &tail, sizeof tail);
}

// Most cells are short: these are copied without a call.
inline void copyCell(unsigned char *out, const char *in, std::size_t length)
{
    if (length > 16)
        std::memcpy(out, in, length);
    else if (length >= 8)
        copyAsTwoWords<std::uint64_t>(out, in, length);
    else if (length >= 4)
        copyAsTwoWords<std::uint32_t>(out, in, length);
    else
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<unsigned char>(in[i]);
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

void RowStore::FreeChunk::operator()(unsigned char *p) const
{
    std::free(p);
}

RowStore::Chunk RowStore::takeChunk(std::size_t size, bool &resident)
{
    Chunk chunk;
    resident = false;
    if (m_ahead.valid()) {
        Chunk ready = m_ahead.get();
        if (size == ChunkSize) {
            chunk = std::move(ready);
            resident = true;
        }
    }
    if (!chunk)
        chunk = Chunk(allocateChunk(size));
    if (m_bulk && size == ChunkSize) {
        try {
            m_ahead = std::async(std::launch::async, [] {
                Chunk next(allocateChunk(ChunkSize));
                makeResident(next.get(), ChunkSize);
                return next;
            });
        } catch (const std::system_error &) {
            // No thread to spare: the chunks are made resident as they fill.
        }
    }
    return chunk;
}

void RowStore::endBulkAppend()
{
    m_bulk = false;
    m_ahead = {};
}

unsigned char *RowStore::beginRow(std::size_t need)
{
    if (m_chunks.empty() || m_used + need > m_chunkSizes.back()) {
        // A row never spans chunks, so a long one gets a chunk of its own size.
        const std::size_t size = chunkSizeFor(m_chunks.size(), need);
        bool resident = false;
        m_chunks.push_back(takeChunk(size, resident));
        m_chunkSizes.push_back(size);
        m_used = 0;
        m_populated = resident || size < HugePage ? size : 0;
    }
    unsigned char *const chunk = m_chunks.back().get();
    if (m_used + need > m_populated) {
        // Made resident a huge page ahead.
        const std::size_t to = std::min((m_used + need + HugePage - 1) / HugePage * HugePage, m_chunkSizes.back());
        makeResident(chunk + m_populated, to - m_populated);
        m_populated = to;
    }
    return chunk + m_used;
}

void RowStore::endRow(std::size_t used)
{
    if (m_rows.empty() || m_rows.back().offsets.size() == BlockRows) {
        m_rows.emplace_back();
        if (m_rows.size() > 1)
            m_rows.back().offsets.reserve(BlockRows);
    }
    RowBlock &block = m_rows.back();
    const auto chunk = std::uint32_t(m_chunks.size() - 1);
    if (block.chunks.empty() || block.chunks.back() != chunk) {
        block.chunkFirstRows.push_back(std::uint32_t(block.offsets.size()));
        block.chunks.push_back(chunk);
    }
    block.offsets.push_back(std::uint32_t(m_used));
    ++m_rowCount;
    m_used += used;
    m_storedBytes += used;
}

void RowStore::appendFrom(Cursor &cursor)
{
    // The whole row in one call: a million rows of eight cells make every
    // call a cell costs count.
    const std::size_t read = std::size_t(std::max(cursor.columnCount(), 0));
    if (m_rowCells.size() < read)
        m_rowCells.resize(read);
    cursor.rowCells(m_rowCells.data(), true);
    writeRow(m_rowCells.data(), std::min(std::size_t(columnCount()), read));
}

void RowStore::appendRow(const std::vector<std::optional<QByteArrayView>> &cells)
{
    const std::size_t present = std::min(std::size_t(columnCount()), cells.size());
    if (m_rowCells.size() < present)
        m_rowCells.resize(present);
    for (std::size_t c = 0; c < present; ++c)
        m_rowCells[c] = cells[c] ? Cursor::RowCell{Cursor::RowCell::Text, *cells[c]} : Cursor::RowCell{};
    writeRow(m_rowCells.data(), present);
}

void RowStore::writeRow(const Cursor::RowCell *cells, std::size_t present)
{
    // The row is given room for the longest tags, so that sizing it only
    // adds up the texts; endRow() keeps what the row took.
    const std::size_t columns = std::size_t(columnCount());
    std::size_t room = columns * MaxTagBytes;
    for (std::size_t c = 0; c < present; ++c)
        room += std::size_t(cells[c].text.size());
    unsigned char *const start = beginRow(room);
    unsigned char *out = start;
    for (std::size_t c = 0; c < present; ++c) {
        const Cursor::RowCell &cell = cells[c];
        if (cell.kind == Cursor::RowCell::Null) {
            *out++ = 0;
            continue;
        }
        const auto length = std::size_t(cell.text.size());
        out = putVarint(out, std::uint64_t(length) + 1);
        copyCell(out, cell.text.data(), length);
        out += length;
    }
    // Columns not given are NULL: one tag byte each.
    std::memset(out, 0, columns - present);
    out += columns - present;
    endRow(std::size_t(out - start));
}

const unsigned char *RowStore::rowStart(qsizetype row) const
{
    const RowBlock &block = m_rows[std::size_t(row) / BlockRows];
    const auto inBlock = std::uint32_t(std::size_t(row) % BlockRows);
    // The last chunk that began at or before the row.
    const auto next = std::upper_bound(block.chunkFirstRows.begin(), block.chunkFirstRows.end(), inBlock);
    const std::uint32_t chunk = block.chunks[std::size_t(next - block.chunkFirstRows.begin()) - 1];
    return m_chunks[chunk].get() + block.offsets[inBlock];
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
