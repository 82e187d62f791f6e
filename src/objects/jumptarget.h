#pragma once

#include <QString>

namespace tw {

// Where the next jump goes: the table as the table list shows it (with the
// "vw_" prefix in view mode), its identifier column and the identifier.
struct JumpTarget {
    QString table;
    QString column;
    QString value;

    bool operator==(const JumpTarget &) const = default;
};

}  // namespace tw
