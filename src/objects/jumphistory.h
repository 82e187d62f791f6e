#pragma once

#include "objects/jumptarget.h"

#include <array>

namespace tw {

// The positions a user jumped away from, ten at the most, newest at index.
// Slot 0 takes the oldest entry when the history overflows and is never read.
class JumpHistory {
public:
    // Records a position as the newest; the oldest of eleven drops out.
    void record(const JumpTarget &position);
    // The newest entry, which Back returns to; the index then goes down.
    const JumpTarget &newest() const { return m_slots[std::size_t(m_index)]; }
    void stepBack();

    int index() const { return m_index; }
    bool backEnabled() const { return m_index > 0; }

private:
    std::array<JumpTarget, 11> m_slots;
    int m_index = 0;
};

// How many columns (or rows) stay frozen after the user moved one to a new
// position: a move into the frozen block, or just after it, widens it.
int frozenCountAfterMove(int frozenCount, int newPosition);

}  // namespace tw
