#pragma once

#include "platform/db/recordset.h"
#include "platform/usertext.h"

#include <QString>

namespace tw {

struct ServerContext;
class CatalogueView;
class DataDictionary;
class TableBrowser;
class Dialogs;
namespace db {
class DbClient;
}

// Opens the catalogue of the chosen database: the list of tables or views,
// the data dictionary, and the first table.
class TableCatalogue {
public:
    TableCatalogue(ServerContext &context, db::DbClient &client, DataDictionary &dictionary,
                   TableBrowser &browser, Dialogs &dialogs, CatalogueView &view, QString programFolder);

    void initializeDatabase();

    // "Use Tables" and "Use Views" both flip the mode, whichever is checked:
    // exactly one of the two is checked, so each click inverts both.
    void flipTablesOrViews();

    db::RecordSet &tableList() { return m_tableList; }
    void closeTableList();

private:
    void openCatalogue();
    void report(const class Error &error);

    ServerContext &m_context;
    db::DbClient &m_client;
    DataDictionary &m_dictionary;
    TableBrowser &m_browser;
    Dialogs &m_dialogs;
    CatalogueView &m_view;
    QString m_programFolder;
    db::RecordSet m_tableList;
};

// The message shown when the alternate database is missing.
inline constexpr UserText PellmarMissingMessage{
    "tw::TableCatalogue",
    QT_TRANSLATE_NOOP("tw::TableCatalogue",
                      "The PellmarDB database is not found on the local system.  Be sure you have installed the "
                      "latest PellmarDB temporary DB from the database team on the server before selecting to "
                      "view the PellmarDB.  Switching to ZorvaDB table.")};

}  // namespace tw
