#pragma once

#include "objects/jumptarget.h"
#include "objects/referencecell.h"
#include "platform/db/recordset.h"

#include <QString>
#include <optional>

namespace tw {

struct ServerContext;
class Dialogs;
struct ObjectKind;

namespace db {
class DbClient;
}

// Describes the object an identifier refers to (its kind, alias, display
// name and extension, lines joined by CR LF) and prepares the jump to it.
// One lookup record set is reused by every lookup, as the window owns one.
class ObjectLookup {
public:
    ObjectLookup(const ServerContext &context, db::DbClient &client, Dialogs &dialogs);

    // The description, an error text ("(error) ...") or the empty text.
    // typeCode -1 chooses the kind by name, any other value by code. Sets the
    // jump target's table and column when the object is found; its value is
    // left alone.
    QString objectIdData(const QString &kindName, const QString &identifier, int typeCode,
                               JumpTarget &jumpTarget);

    // The hovered cell's part of the mouse handler: reports a type cell that
    // did not fit, stores the identifier as the jump value and describes the
    // object. Cells outside identifier columns leave the jump target alone.
    QString describeCell(const ReferenceCell &cell, JumpTarget &jumpTarget);

private:
    enum class Found { One, NotOne };
    Found runStep(const ObjectKind &kind, const QString &identifier);
    std::optional<QString> describeRow(const ObjectKind &kind);
    void report(const Error &error, QStringView procedure);

    const ServerContext &m_context;
    db::DbClient &m_client;
    Dialogs &m_dialogs;
    db::RecordSet m_lookup;
};

}  // namespace tw
