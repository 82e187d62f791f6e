#include "browser/cellmatcher.h"

#include "platform/grid/gridcells.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tw {

namespace {

// Qt compares without regard to case by folding one character at a time, so
// the search text is folded the same way (not with toCaseFolded(), which
// may turn one letter into two).
QString foldEachCharacter(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded)
        c = c.toCaseFolded();
    return folded;
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

constexpr std::array<unsigned char, 256> asciiLowerTable()
{
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[std::size_t(b)] = (b >= 'A' && b <= 'Z') ? (unsigned char)(b + ('a' - 'A')) : (unsigned char)b;
    return t;
}
constexpr std::array<unsigned char, 256> AsciiLower = asciiLowerTable();

bool hasNonAscii(QByteArrayView bytes)
{
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    return false;
}

}  // namespace

CellMatcher::CellMatcher(const QString &searchText, bool exactMatch)
    : m_text(searchText), m_exact(exactMatch)
{
    const QString folded = foldEachCharacter(searchText);
    m_asciiText = isAscii(folded);
    if (m_asciiText)
        m_folded = folded.toLatin1();
    // Numbers read as digits, sign, point, exponent and "Inf"/"-Inf".
    m_mayMatchNumbers = m_asciiText && !m_text.isEmpty()
                        && std::all_of(m_folded.cbegin(), m_folded.cend(), [](char c) {
                               return (c >= '0' && c <= '9') || QByteArrayView("+-.einf").contains(c);
                           });
}

bool CellMatcher::matchesText(const QString &cell) const
{
    if (m_text.isEmpty())
        return false;
    return m_exact ? cell.compare(m_text, Qt::CaseInsensitive) == 0 : cell.contains(m_text, Qt::CaseInsensitive);
}

bool CellMatcher::matches(const GridCells &grid, int row, int col)
{
    if (m_text.isEmpty())
        return false;
    m_buffer.resize(0);  // keeps the capacity for the next cell
    grid.appendUtf8(row, col, m_buffer);
    return matchesUtf8(m_buffer);
}

// Inlined: most cells are short, where the call would cost as much as the scan.
Q_ALWAYS_INLINE bool CellMatcher::asciiMatch(QByteArrayView cell, bool &nonAscii) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(cell.data());
    const qsizetype n = cell.size();
    const auto *needle = reinterpret_cast<const unsigned char *>(m_folded.constData());
    const qsizetype m = m_folded.size();
    if (m_exact) {
        if (n == m) {
            qsizetype k = 0;
            while (k < n && AsciiLower[p[k]] == needle[k])
                ++k;
            if (k == n)
                return true;
        }
        nonAscii = hasNonAscii(cell);
        return false;
    }
    // One pass finds the match and notes other bytes on the way, eight bytes
    // at a time: a word without the first byte of the text in either case
    // is passed over whole. ASCII letters differ in case by bit 0x20 alone,
    // and the folded text holds no upper-case ones.
    const unsigned char first = needle[0];
    const auto startsAt = [&](qsizetype i) {
        qsizetype k = 1;
        while (k < m && AsciiLower[p[i + k]] == needle[k])
            ++k;
        return k == m;
    };
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Highs = 0x8080808080808080ull;
    const std::uint64_t caseBits = (first >= 'a' && first <= 'z') ? Ones * 0x20 : 0;
    const std::uint64_t firsts = Ones * first;
    const qsizetype last = n - m;  // where the last possible match starts
    std::uint64_t seenWords = 0;
    // Whether the text starts in the eight bytes at `at`.
    const auto inWord = [&](qsizetype at) {
        std::uint64_t word;
        std::memcpy(&word, p + at, sizeof word);
        seenWords |= word;
        const std::uint64_t diff = (word | caseBits) ^ firsts;  // a zero byte where the first byte may lie
        if (((diff - Ones) & ~diff & Highs) == 0)
            return false;
        for (qsizetype j = at; j < at + 8 && j <= last; ++j)
            if (AsciiLower[p[j]] == first && startsAt(j))
                return true;
        return false;
    };
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        if (inWord(i))
            return true;
    if (i < n && n >= 8) {
        // The last bytes as one more word, which overlaps the one before:
        // a byte looked at twice cannot start a match the first look missed.
        if (inWord(n - 8))
            return true;
        i = n;
    }
    unsigned char seen = (seenWords & Highs) ? 0x80 : 0;
    for (; i < n; ++i) {
        seen |= p[i];
        if (i <= last && AsciiLower[p[i]] == first && startsAt(i))
            return true;
    }
    nonAscii = (seen & 0x80) != 0;
    return false;
}

bool CellMatcher::matchesUtf8(QByteArrayView cell) const
{
    if (m_text.isEmpty() || cell.isEmpty())
        return false;
    // An ASCII match is a match whatever else the cell holds: UTF-8 keeps
    // ASCII bytes for ASCII characters only.
    bool nonAscii = false;
    if (m_asciiText) {
        if (asciiMatch(cell, nonAscii))
            return true;
    } else {
        // Folding keeps ASCII letters ASCII, so only other characters can match.
        nonAscii = hasNonAscii(cell);
    }
    return nonAscii && matchesText(QString::fromUtf8(cell));
}

bool CellMatcher::passes(QByteArrayView cell) const
{
    return matchesUtf8(cell);
}

}  // namespace tw
