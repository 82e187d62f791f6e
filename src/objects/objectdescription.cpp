/*
 * Turns an object identifier into a few lines of text and a jump target by running the query its
 * kind describes. describeCell passes a hovered cell to objectIdData, which picks the kind, lets
 * runStep query for it and follows secondStep until a step finds exactly one row. describeRow then
 * builds the text from the row that runStep left open in m_lookup, so it must come after a
 * successful step and before the record set is closed or reused. Database errors end in a warning
 * dialog, not in the caller.
 */
#include "objects/objectdescription.h"

#include "browser/servercontext.h"
#include "objects/objectkinds.h"
#include "objects/objectquery.h"
#include "platform/db/dbclient.h"
#include "platform/db/dberror.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"

namespace tw {

namespace {

constexpr QStringView Form = u"frmMain";
constexpr QStringView LookupProcedure = u"strGetObjectIDData";
constexpr QStringView MouseMoveProcedure = u"fg_MouseMove";
const QString LineBreak = QStringLiteral("\r\n");

// A grid's true/false as the servers hand it out: 1 (or any other number
// but 0) and "true" are true; NULL and anything else are false.
bool isTrue(const std::optional<QString> &value)
{
    if (!value)
        return false;
    bool isNumber = false;
    // Text that parses as a number is settled here and does not reach the word comparison: "0.0"
    // is false, "-1" is true.
    const double number = value->toDouble(&isNumber);
    if (isNumber)
        return number != 0;
    return value->compare(u"true", Qt::CaseInsensitive) == 0;
}

// With useTables the name passes unchanged. In view mode the two global tables need their own
// mapping, because their views put the suffix last: "GlobalLocation" becomes "vw_Location_Global",
// while "Location" simply becomes "vw_Location".
QString jumpTableName(const QString &table, bool useTables)
{
    if (table.isEmpty() || useTables)
        return table;
    if (table == u"GlobalSubscriber")
        return QStringLiteral("vw_Subscriber_Global");
    if (table == u"GlobalLocation")
        return QStringLiteral("vw_Location_Global");
    return u"vw_" + table;
}

}  // namespace

ObjectLookup::ObjectLookup(const ServerContext &context, db::DbClient &client, Dialogs &dialogs)
    : m_context(context), m_client(client), m_dialogs(dialogs)
{
}

void ObjectLookup::report(const Error &error, QStringView procedure)
{
    m_dialogs.warning(formErrorText(error, procedure, Form), QString());
}

QString ObjectLookup::objectIdData(const QString &kindName, const QString &identifier, int typeCode,
                                         JumpTarget &jumpTarget)
{
    // Cleared before any early return, so a failed lookup leaves no table or column from an
    // earlier object, and jumpTo ignores such a target.
    jumpTarget.table.clear();
    jumpTarget.column.clear();
    if (identifier.isEmpty())
        return {};
    if (m_lookup.isOpen())
        m_lookup.close();

    const ObjectKind *kind = nullptr;
    if (typeCode == -1) {
        const std::optional<NamedKind> named = kindForName(kindName);
        if (!named)
            return {};
        if (!named->kind)
            return translated(named->fixedText);
        kind = named->kind;
    } else {
        kind = kindForCode(typeCode);
        if (!kind)
            return QCoreApplication::translate("tw::ObjectDescription", "(error) invalid ObjectIDType value");
    }

    // Each pass runs one step. No row, several rows and a failed query all move on to secondStep;
    // the last step of the chain supplies the not-found text.
    while (runStep(*kind, identifier) == Found::NotOne) {
        if (m_lookup.isOpen())
            m_lookup.close();
        if (!kind->secondStep)
            return translated(kind->notFound);
        kind = kind->secondStep;
    }

    // kind is now the step that matched, so a subscriber found only by the second step jumps to
    // the global table.
    jumpTarget.table = jumpTableName(kind->jumpTable, m_context.useTables);
    jumpTarget.column = kind->jumpColumn;
    // A description emptied by a NULL or a read error does not undo the jump: table and column
    // stay set.
    return describeRow(*kind).value_or(QString());
}

ObjectLookup::Found ObjectLookup::runStep(const ObjectKind &kind, const QString &identifier)
{
    try {
        // The SQL is built for the kind of database, so the connection comes first.
        const db::DbKind dbKind = m_client.connect(m_context.connectionString)->kind();
        const QString sql = objectQuerySql(kind, readsViews(kind, m_context.productVersion.major), dbKind);
        m_lookup.open(m_client, sql, m_context.connectionString, {identifier});
        // Duplicates count as not found, just like an empty result.
        if (m_lookup.recordCount() != 1)
            return Found::NotOne;
        m_lookup.moveFirst();
        return Found::One;
    } catch (const Error &e) {
        // A failed query has no row count: one message, then the kind is not found.
        report(e, LookupProcedure);
        return Found::NotOne;
    }
}

std::optional<QString> ObjectLookup::describeRow(const ObjectKind &kind)
{
    // A NULL without a replacement empties the chain it is part of.
    try {
        bool primaryRead = false;
        bool primary = false;
        // Reads isPrimary at most once per row, and only when a NULL line has one of the two
        // primary rules; other kinds do not ask for the column.
        auto isPrimary = [&] {
            if (!primaryRead) {
                primary = isTrue(m_lookup.value(QStringLiteral("isPrimary")));
                primaryRead = true;
            }
            return primary;
        };
        auto lineText = [&](const ObjectKind::Line &line) -> std::optional<QString> {
            std::optional<QString> value = m_lookup.value(line.column);
            if (!value) {
                switch (line.whenNull) {
                case ObjectKind::WhenNull::Empty:
                    return std::nullopt;
                case ObjectKind::WhenNull::EmptyText:
                    value = QCoreApplication::translate("tw::ObjectDescription", "(empty)");
                    break;
                case ObjectKind::WhenNull::PrimaryDisplayName:
                    value = isPrimary()
                                ? QCoreApplication::translate("tw::ObjectDescription", "(empty) - primary call handler")
                                : QCoreApplication::translate("tw::ObjectDescription", "(error) empty");
                    break;
                case ObjectKind::WhenNull::PrimaryExtension:
                    value = isPrimary() ? QCoreApplication::translate("tw::ObjectDescription", "(error) - empty")
                                        : QCoreApplication::translate("tw::ObjectDescription", "(empty)");
                    break;
                }
            }
            return translated(line.label).arg(*value);
        };

        const bool apart = kind.layout == ObjectKind::Layout::ExtensionApart && !kind.lines.isEmpty();
        // With three lines and the extension apart, two are chained and the third is added below;
        // otherwise all three are chained.
        const qsizetype chained = apart ? kind.lines.size() - 1 : kind.lines.size();
        std::optional<QString> text = translated(kind.firstLine);
        for (qsizetype i = 0; i < chained && text; ++i) {
            const std::optional<QString> line = lineText(kind.lines[i]);
            text = line ? std::optional<QString>(*text + LineBreak + *line) : std::nullopt;
        }
        if (!apart)
            return text;
        // The first part ends with a line break; the last line is appended on
        // its own, so either part survives a NULL in the other.
        const QString first = text ? *text + LineBreak : QString();
        const std::optional<QString> last = lineText(kind.lines.last());
        // If the alias is NULL, first is empty and the text is just the extension line; if the
        // extension is NULL, the text ends with the line break.
        return last ? first + *last : first;
    } catch (const Error &e) {
        report(e, LookupProcedure);
        return std::nullopt;
    }
}

QString ObjectLookup::describeCell(const ReferenceCell &cell, JumpTarget &jumpTarget)
{
    if (!cell.isIdentifierColumn)
        return {};
    // Stored before the lookup, which fills in only table and column.
    jumpTarget.value = cell.identifier;
    if (cell.typeError)
        report(*cell.typeError, MouseMoveProcedure);
    if (!cell.lookup)
        return {};
    return objectIdData(cell.kindName, cell.identifier, cell.typeCode, jumpTarget);
}

}  // namespace tw
