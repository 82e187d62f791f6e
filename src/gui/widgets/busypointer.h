#pragma once

#include <QApplication>

namespace tw {

// The hourglass over the program while a long operation runs. Calls nest:
// each true needs its false.
inline void setBusyPointer(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The hourglass for one scope.
class BusyPointer {
public:
    BusyPointer() { setBusyPointer(true); }
    ~BusyPointer() { setBusyPointer(false); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

}  // namespace tw
