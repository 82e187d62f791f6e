#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace tw::fuzz {

using CsvRecord = QList<QByteArray>;

// A strict reader of RFC 4180 text, written apart from the writer so that the
// two can be checked against each other: records end with CR LF (the last
// one too), fields are separated by ",", a quoted field holds anything with
// its quotes doubled, and an unquoted one holds no quote, comma, CR or LF.
// std::nullopt for any text that breaks these rules.
std::optional<QList<CsvRecord>> readCsv(const QByteArray &text);

}  // namespace tw::fuzz
