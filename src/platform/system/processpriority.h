#pragma once

namespace tw {

enum class PriorityClass { Idle, BelowNormal, Normal, AboveNormal, High };

// Sets the process's scheduling priority; false when the system refuses
// (raising priority needs privileges on Linux).
bool setProcessPriority(PriorityClass priority);

}  // namespace tw
