#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace tw::sample {

// A small seeded generator (SplitMix64) so every build of the sample, on any
// machine and for any target database, produces the same rows.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next();

    // A whole number in [low, high].
    int between(int low, int high);
    // True with the given probability (0..1).
    bool chance(double probability);
    // An upper-case 36-character identifier, XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX.
    QString guid();

    template<typename T>
    const T &pick(const QList<T> &items)
    {
        return items[between(0, int(items.size()) - 1)];
    }

private:
    std::uint64_t m_state;
};

}  // namespace tw::sample
