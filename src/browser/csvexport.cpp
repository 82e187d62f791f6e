/*
 * Turns cells into CSV lines and gets them onto a device. LineWriter appends each field raw to one
 * buffer, quotes it there once its length is known, and flushes at a line end when a block has
 * gathered; finish() sends the rest. writeGrid drives it over a grid, and saveGrid runs writeGrid
 * inside saveFile, whose QSaveFile replaces the target only on commit. File failures travel as
 * Error exceptions.
 */
#include "browser/csvexport.h"

#include "platform/error.h"
#include "platform/grid/gridcells.h"
#include "platform/usertext.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <cstring>

namespace tw::csv {

namespace {

// Lines gather in one buffer that goes to the device in blocks of about this size.
constexpr qsizetype BlockSize = qsizetype(1) << 20;

// Marks the bytes that force quoting. UTF-8 encodes other characters without using these byte
// values, so testing single bytes cannot misread part of a longer character.
constexpr std::array<bool, 256> specialBytes()
{
    std::array<bool, 256> t{};
    t[','] = t['"'] = t['\r'] = t['\n'] = true;
    return t;
}
constexpr std::array<bool, 256> Special = specialBytes();

Error fileAccessError()
{
    return Error(errc::FileAccess, QCoreApplication::translate("tw::Error", "Path/File access error"));
}

Error fileError(const QFileDevice &file)
{
    if (file.error() == QFileDevice::ResourceError)
        return Error(errc::DiskFull, QCoreApplication::translate("tw::Error", "Disk full"));
    return fileAccessError();
}

void writeBlock(QByteArray &buffer, QIODevice &device)
{
    if (buffer.isEmpty())
        return;
    if (device.write(buffer.constData(), buffer.size()) != buffer.size()) {
        // A file device can tell a full disk from other failures; any other device gets the
        // general access error.
        if (const auto *file = qobject_cast<const QFileDevice *>(&device))
            throw fileError(*file);
        throw fileAccessError();
    }
    buffer.resize(0);  // keeps the capacity for the next block
}

}  // namespace

bool needsQuotes(QByteArrayView utf8)
{
    // Unsigned, because a plain char may be signed, and a byte from 0x80 up would then index in
    // front of the table.
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    for (qsizetype i = 0; i < utf8.size(); ++i)
        if (Special[p[i]])
            return true;
    return false;
}

namespace {

// Quotes the field that occupies out[from..] in place, when it needs it.
void quoteTail(QByteArray &out, qsizetype from)
{
    const qsizetype size = out.size() - from;
    if (!needsQuotes(QByteArrayView(out.constData() + from, size)))
        return;
    const qsizetype quotes = QByteArrayView(out.constData() + from, size).count('"');
    // One byte more for each inner quote and two for the enclosing pair: a"b has 3 bytes and grows
    // to 6.
    out.resize(out.size() + quotes + 2);
    // Grows the field from its end backwards, so every byte moves once.
    char *base = out.data() + from;
    qsizetype src = size;
    qsizetype dst = size + quotes + 2;
    base[--dst] = '"';
    while (src > 0) {
        const char ch = base[--src];
        base[--dst] = ch;
        if (ch == '"')
            base[--dst] = '"';
    }
    // All quotes are doubled by now, so src is 0 and dst is 1: the opening quote lands on the
    // field's first byte.
    base[--dst] = '"';
}

}  // namespace

void appendField(QByteArrayView utf8, QByteArray &out)
{
    const qsizetype from = out.size();
    out.append(utf8);
    quoteTail(out, from);
}

LineWriter::LineWriter(QIODevice &device) : m_device(device)
{
    // The extra eighth leaves room for the line that crosses the block size, since flushing waits
    // for the line's end.
    m_buffer.reserve(BlockSize + BlockSize / 8);
}

void LineWriter::field(QByteArrayView utf8)
{
    openField().append(utf8);
    closeField();
}

QByteArray &LineWriter::openField()
{
    if (!m_lineStart)
        m_buffer.append(',');
    m_lineStart = false;
    // Kept as an offset, not a pointer, because appending the field may move the buffer.
    m_fieldStart = m_buffer.size();
    return m_buffer;
}

void LineWriter::closeField()
{
    quoteTail(m_buffer, m_fieldStart);
}

void LineWriter::endLine()
{
    m_buffer.append(LineEnd, 2);
    m_lineStart = true;
    // Flushing between lines, not inside them, keeps m_fieldStart valid while a field is open.
    if (m_buffer.size() >= BlockSize)
        writeBlock(m_buffer, m_device);
}

void LineWriter::finish()
{
    writeBlock(m_buffer, m_device);
}

void writeGrid(const GridCells &grid, Rows rows, QIODevice &device)
{
    const int rowCount = grid.rows();
    const int colCount = grid.cols();
    LineWriter out(device);
    for (int r = 0; r < rowCount; ++r) {
        // The header row is always in the grid's window.
        if (rows == Rows::Visible && r > 0 && !grid.rowIsVisible(r))
            continue;
        for (int c = 0; c < colCount; ++c) {
            grid.appendUtf8(r, c, out.openField());
            out.closeField();
        }
        out.endLine();
    }
    out.finish();
}

bool saveFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    // Tested before opening, so that a missing folder gets its own error number instead of the one
    // fileError would choose.
    if (!QFileInfo(fileName).absoluteDir().exists())
        throw Error(errc::PathNotFound, QCoreApplication::translate("tw::Error", "Path not found"));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw fileError(file);
    // On a failure the unfinished file is discarded with `file`.
    if (!write(file))
        return false;
    // Data still buffered is written here and the finished file put in place, so a failure can
    // show up this late.
    if (!file.commit())
        throw fileError(file);
    return true;
}

void saveGrid(const GridCells &grid, Rows rows, const QString &fileName)
{
    saveFile(fileName, [&](QIODevice &device) {
        writeGrid(grid, rows, device);
        return true;
    });
}

}  // namespace tw::csv
