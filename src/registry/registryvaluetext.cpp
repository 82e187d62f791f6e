/*
 * Turns one value's data into display text by testing which type the variant holds, with bytes as
 * the remaining case.
 */
#include "registry/registryvaluetext.h"

namespace tw::registry {

QString registryValueText(const RegData &data)
{
    if (const auto *text = std::get_if<QString>(&data))
        return *text;
    if (const auto *number = std::get_if<qint32>(&data))
        return QString::number(*number);
    const QByteArray &bytes = std::get<QByteArray>(data);
    static constexpr char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Unsigned, so the shift cannot go negative: 0xAB gives 10 and 11, written "AB ".
        const auto b = quint8(c);
        out += QLatin1Char(digits[b >> 4]);
        out += QLatin1Char(digits[b & 0xf]);
        out += QLatin1Char(' ');
    }
    return out;
}

}  // namespace tw::registry
