/*
 * Turns a priority class into a nice value, lower meaning more processor time, and sets it on the
 * process.
 */
#include "platform/system/processpriority.h"

#include <sys/resource.h>

namespace tw {

namespace {
int niceValue(PriorityClass priority)
{
    switch (priority) {
    case PriorityClass::Idle:
        return 19;
    case PriorityClass::BelowNormal:
        return 5;
    case PriorityClass::Normal:
        return 0;
    case PriorityClass::AboveNormal:
        return -5;
    case PriorityClass::High:
        return -10;
    }
    return 0;
}
}  // namespace

bool setProcessPriority(PriorityClass priority)
{
    // The 0 stands for the calling process itself.
    return setpriority(PRIO_PROCESS, 0, niceValue(priority)) == 0;
}

}  // namespace tw
