/*
 * Composes the texts of the two info panes from the data dictionary's XML entries. Each function
 * looks up its entry once and appends a labelled part for each piece of data found; a missing
 * entry is a null node, which tests false.
 */
#include "procs/procedureinfo.h"

#include "browser/datadictionary.h"

#include <pugixml.hpp>

namespace tw::procs {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}  // namespace

// As in the table pane, a line whose data the dictionary lacks is left out
// whole, except the labels that always stand.
QString storedProcInfoText(const DataDictionary &dictionary, const QString &procedure)
{
    const pugi::xml_node entry = dictionary.storedProc(procedure);
    // The name comes from the entry, not from `procedure`, so without an entry the label stands
    // alone.
    QString text = QCoreApplication::translate("tw::procs::ProcedureInfo", "Stored_Procedure: %1")
                       .arg(attributeText(entry, "name"));
    if (entry)
        text += CrLf + CrLf;
    const QString description = attributeText(entry, "description");
    text += QCoreApplication::translate("tw::procs::ProcedureInfo", "Description: %1").arg(description);
    if (!description.isEmpty())
        text += CrLf;
    // The leading break makes a blank line only after a description, which has already ended its
    // own line.
    if (const QString notes = notesOf(entry); !notes.isEmpty())
        text += CrLf + QCoreApplication::translate("tw::procs::ProcedureInfo", "Notes: %1").arg(notes);
    return text;
}

QString parameterInfoText(const DataDictionary &dictionary, const QString &procedure, const QString &parameter)
{
    const pugi::xml_node entry = dictionary.param(procedure, parameter);
    // Here the name is the caller's, so it shows even without an entry.
    QString text =
        QCoreApplication::translate("tw::procs::ProcedureInfo", "Parameter: %1").arg(parameter) + CrLf + CrLf;
    if (const QString description = attributeText(entry, "description"); !description.isEmpty())
        text += QCoreApplication::translate("tw::procs::ProcedureInfo", "Description: %1").arg(description) + CrLf;
    if (const QString notes = notesOf(entry); !notes.isEmpty())
        text += CrLf + QCoreApplication::translate("tw::procs::ProcedureInfo", "Notes: %1").arg(notes) + CrLf;
    return text;
}

}  // namespace tw::procs
