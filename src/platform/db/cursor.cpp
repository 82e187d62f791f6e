/*
 * Supplies the default way to read a whole row, built from the cursor's per-cell calls, and the
 * hex text of binary cells.
 */
#include "platform/db/cursor.h"

namespace tw::db {

void Cursor::rowCells(RowCell *out, bool numberText)
{
    const int columns = columnCount();
    for (int c = 0; c < columns; ++c) {
        RowCell &cell = out[c];
        // Clears what an earlier row left in the caller's array.
        cell.text = {};
        if (isNull(c)) {
            cell.kind = RowCell::Null;
        } else if (isNumberCell(c)) {
            cell.kind = RowCell::Number;
            if (numberText)
                cell.text = text(c);
        } else {
            cell.kind = RowCell::Text;
            cell.text = text(c);
        }
    }
}

QByteArrayView binaryCellText(QByteArrayView bytes, QByteArray &buffer)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    buffer.resize(2 + 2 * bytes.size());
    char *out = buffer.data();
    *out++ = '0';
    *out++ = 'x';
    for (const char byte : bytes) {
        // A plain char may be signed, and a byte such as 0xF0 would then give a negative index.
        const auto b = static_cast<unsigned char>(byte);
        *out++ = Digits[b >> 4];
        *out++ = Digits[b & 0x0F];
    }
    return QByteArrayView(buffer);
}

}  // namespace tw::db
