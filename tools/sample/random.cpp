/*
 * Each draw steps one 64-bit state, and the other methods build on next(), so results depend on
 * the seed and the order of calls.
 */
#include "sample/random.h"

namespace tw::sample {

std::uint64_t Random::next()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::between(int low, int high)
{
    // Widened to 64 bits so the subtraction can't overflow; high must not be below low.
    const std::uint64_t span = std::uint64_t(std::int64_t(high) - low + 1);
    return int(std::int64_t(low) + std::int64_t(next() % span));
}

bool Random::chance(double probability)
{
    // The top 53 bits scale to [0, 1), so probability 1 always passes.
    return double(next() >> 11) * (1.0 / 9007199254740992.0) < probability;
}

QString Random::guid()
{
    const std::uint64_t hi = (next() & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    const std::uint64_t lo = (next() & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    const QString h = QString::number(hi, 16).rightJustified(16, u'0').toUpper();
    const QString l = QString::number(lo, 16).rightJustified(16, u'0').toUpper();
    return h.left(8) + u'-' + h.mid(8, 4) + u'-' + h.mid(12, 4) + u'-' + l.left(4) + u'-' + l.mid(4);
}

}  // namespace tw::sample
