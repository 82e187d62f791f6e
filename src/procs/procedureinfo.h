#pragma once

#include "platform/usertext.h"

#include <QString>

namespace tw {
class DataDictionary;
}

namespace tw::procs {

inline constexpr UserText StoredProcInfoLabels{
    "tw::procs::ProcedureInfo",
    //: The labels of the "Stored Proc Info" pane, each followed by a space, as the pane spells them.
    QT_TRANSLATE_NOOP("tw::procs::ProcedureInfo", " Stored_Procedure: Notes: Description: ")};
inline constexpr UserText ParameterInfoLabels{
    "tw::procs::ProcedureInfo",
    //: The labels of the "Parameter Info" pane, each followed by a space, as the pane spells them.
    QT_TRANSLATE_NOOP("tw::procs::ProcedureInfo", " Parameter: Description: Notes: ")};

// The "Stored Proc Info" pane: "Stored_Procedure: " and the name, a blank
// line, "Description: " and the dictionary's description, a blank line,
// "Notes: " and its notes; only the labels "Stored_Procedure: " and
// "Description: " when the dictionary has no entry. Lines end with CR LF.
QString storedProcInfoText(const DataDictionary &dictionary, const QString &procedure);

// The "Parameter Info" pane: "Parameter: " and the name, a blank line, then
// the description and notes when the dictionary has an entry.
QString parameterInfoText(const DataDictionary &dictionary, const QString &procedure, const QString &parameter);

}  // namespace tw::procs
