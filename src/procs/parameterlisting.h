#pragma once

#include <memory>

namespace tw::db {
class RowStore;
}

namespace tw::procs {

struct ParameterListing;

// The parameter grid's record set, built in memory from a listing: one text
// field per listing column, named by the column (right-trimmed; a name the
// record set already has gets "-1" appended, as often as needed) and sized
// to the column's longest value, then one record per parameter with the
// right-trimmed values. A failure stops the building without a message:
// what was built so far is returned.
std::shared_ptr<const db::RowStore> parameterRecordSet(const ParameterListing &listing);

// The parameter grid's columns, counted from 1 as the grid counts them: the
// fourth is hidden, and 1, 2, 3 and 5 are headed "Name", "Type", "Length"
// and "Output".
namespace paramcol {
inline constexpr int Name = 1;
inline constexpr int Type = 2;
inline constexpr int Length = 3;
inline constexpr int Hidden = 4;
inline constexpr int Output = 5;
}  // namespace paramcol

}  // namespace tw::procs
