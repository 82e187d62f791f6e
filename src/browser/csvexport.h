#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class QIODevice;

namespace tw {

class GridCells;

// Comma-separated text as spreadsheets and CSV readers expect it: UTF-8
// without a byte-order mark, CR LF after every line, and a field quoted when
// it holds a comma, a double quote, CR or LF, with its quotes doubled. A NULL
// cell is written like empty text, as the grid shows it.
namespace csv {

inline constexpr char LineEnd[] = "\r\n";

// Numbers of the file failures, as the product's messages have always shown
// them, so support engineers recognise them.
namespace errc {
inline constexpr long DiskFull = 61;
inline constexpr long FileAccess = 75;  // "Path/File access error"
inline constexpr long PathNotFound = 76;
}  // namespace errc

enum class Rows {
    All,      // every row of the grid
    Visible,  // the header row and the rows inside the grid's window
};

// Whether a field must be written between quotes.
bool needsQuotes(QByteArrayView utf8);

// Appends one field, quoted when it needs to be.
void appendField(QByteArrayView utf8, QByteArray &out);

// Gathers lines field by field and hands them to a device in large blocks.
// Throws Error when the device does not take the bytes.
class LineWriter {
public:
    explicit LineWriter(QIODevice &device);

    void field(QByteArrayView utf8);
    // For a field whose bytes are appended straight to the returned buffer,
    // closed by closeField(), so no copy of the cell is made on the way.
    QByteArray &openField();
    void closeField();
    void endLine();
    // Writes what is left; call once the last line is ended.
    void finish();

private:
    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_fieldStart = 0;
    bool m_lineStart = true;
};

// Writes the grid, header row and row-header column included, one line per
// row. Throws Error when the device does not take the bytes.
void writeGrid(const GridCells &grid, Rows rows, QIODevice &device);

// Writes a file with `write`. The file appears, or replaces an existing one,
// only once it is complete, so a failed export leaves what was there before;
// so does `write` returning false. Throws Error with the number and text of
// the file failure. Returns what `write` returned.
bool saveFile(const QString &fileName, const std::function<bool(QIODevice &)> &write);

// Writes the grid to a file, as saveFile does.
void saveGrid(const GridCells &grid, Rows rows, const QString &fileName);

}  // namespace csv

}  // namespace tw
