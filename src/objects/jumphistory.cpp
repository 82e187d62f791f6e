/*
 * Shifts jump positions through a fixed array as a bounded back stack, and computes the frozen
 * count after a move.
 */
#include "objects/jumphistory.h"

#include <algorithm>

namespace tw {

void JumpHistory::record(const JumpTarget &position)
{
    if (m_index < 0)
        m_index = 0;
    if (m_index == 10)
        std::move(m_slots.begin() + 1, m_slots.end(), m_slots.begin());
    else
        ++m_index;
    m_slots[std::size_t(m_index)] = position;
}

void JumpHistory::stepBack()
{
    if (m_index > 0)
        --m_index;
}

int frozenCountAfterMove(int frozenCount, int newPosition)
{
    // With 2 frozen, position 3 gives 3 and position 4 leaves 2.
    return frozenCount > 0 && newPosition <= frozenCount + 1 ? frozenCount + 1 : frozenCount;
}

}  // namespace tw
