#include "csvreader.h"

namespace tw::fuzz {

std::optional<QList<CsvRecord>> readCsv(const QByteArray &text)
{
    QList<CsvRecord> records;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        CsvRecord record;
        for (;;) {
            QByteArray field;
            if (i < n && text[i] == '"') {
                // Quoted: up to the quote that is not doubled.
                for (++i;; ++i) {
                    if (i >= n)
                        return std::nullopt;  // no closing quote
                    if (text[i] == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i];
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\r') {
                    if (text[i] == '"' || text[i] == '\n')
                        return std::nullopt;  // these need quotes
                    field += text[i++];
                }
            }
            record << field;
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n') {
                i += 2;
                break;
            }
            return std::nullopt;  // text after a closing quote, a bare CR, or no line end
        }
        records << record;
    }
    return records;
}

}  // namespace tw::fuzz
