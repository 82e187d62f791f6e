#pragma once

#include <QString>

namespace tw {

// The local computer's name, as the network knows it: the host name up to its
// first dot. Empty when the system will not tell.
class WorkStationInfo {
public:
    WorkStationInfo();
    const QString &computerName() const { return m_computerName; }

private:
    QString m_computerName;
};

}  // namespace tw
