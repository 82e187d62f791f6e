#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace tw {

// How a cell takes part in a sort. Empty cells (NULL too) come first, then
// numbers in numeric order, then other text without regard to case. Keeping
// numbers and text apart makes this a strict weak order even for columns
// that mix them, which a sort needs.
struct CellOrderKey {
    enum Kind : std::uint8_t { Empty, Number, Text };
    double number = 0;
    const char *data = nullptr;  // the UTF-8 bytes; they must outlive the key
    int size = 0;
    Kind kind = Empty;
};

CellOrderKey cellOrderKey(QByteArrayView utf8);
// Case-insensitive comparison of UTF-8 texts; below, equal or above zero.
int compareTextNoCase(QByteArrayView a, QByteArrayView b);
int compareCells(const CellOrderKey &a, const CellOrderKey &b);

}  // namespace tw
