#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace tw {

// The bytes of a binary cell as the grid shows it ("0x" and two hex digits a
// byte); nullopt for any other text.
std::optional<QByteArray> binaryCellBytes(QStringView text);

// Bytes as a reader wants them: an offset, sixteen bytes in hex and the same
// bytes as printable ASCII, one line each.
QString hexDump(const QByteArray &bytes);

// The cell viewer's heading: where the cell is and how long it is.
QString cellHeading(const QString &table, int row, const QString &column, const QString &text, bool binary);

}  // namespace tw
