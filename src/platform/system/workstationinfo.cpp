/*
 * Asks the system for the host name once, at construction, and keeps the part before the first
 * dot.
 */
#include "platform/system/workstationinfo.h"

#include <climits>
#include <unistd.h>

namespace tw {

WorkStationInfo::WorkStationInfo()
{
    // The last byte is withheld from gethostname and stays zero, so even a cut-off name is
    // terminated.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) == 0)
        m_computerName = QString::fromLocal8Bit(name).section(u'.', 0, 0);
}

}  // namespace tw
