#pragma once

#include "browser/catalogueview.h"
#include "browser/rowstorecells.h"
#include "platform/connectionresolver.h"
#include "platform/registry/registrystore.h"
#include "registry/registryapi.h"
#include "session/serversession.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tw {
class Dialogs;
class RowSink;
}

namespace tw::cli {

struct CliArguments;

// The window's start-up without the window: the product version gate, the
// tables or views mode, the connection the same words lead to, and the
// table list. Its table loads, lookups and messages are the window's.
class CliSession : private CatalogueView {
public:
    CliSession(const CliArguments &arguments, Dialogs &dialogs, QString programFolder, QString computerName);

    // false when the tool cannot go on; the reason has been written to
    // standard error.
    bool start();

    ServerContext &context() { return m_server.context(); }
    db::DbClient &client() { return m_resolver; }
    Dialogs &dialogs() { return m_dialogs; }
    ObjectLookup &objectLookup() { return m_server.objectLookup(); }
    registry::RegistryAPI &registry() { return m_registry; }
    db::QueryRunner &runner() { return m_server.runner(); }

    // The table list as the window's grid holds it: names in column 1 from row 1.
    const GridCells &tableList() const { return m_tableList; }
    QStringList tableNames() const;
    // The listed name a typed one stands for: exact, else ignoring case.
    std::optional<QString> listedName(const QString &typed) const;

    // The table's rows as the window's data grid loads them (alias and
    // unique ID column locked to the left, the window's defaults), each
    // handed to the sink as it is read rather than kept.
    TableLoad streamTable(const QString &listedName, RowSink &sink);

private:
    // --attach: the test connection, then the session pointed at the server.
    bool attach();
    void bindTableList(std::shared_ptr<const db::RowStore> rows) override;
    void setCurrentTableRow(int) override {}
    void setupTooltip() override {}
    void loadTableView() override {}

    const CliArguments &m_arguments;
    Dialogs &m_dialogs;
    QString m_computerName;
    db::ConnectionResolver m_resolver;
    registry::RegistryStore m_store;
    registry::RegistryAPI m_registry;
    ServerSession m_server;
    RowStoreCells m_tableList{nullptr};
};

}  // namespace tw::cli
