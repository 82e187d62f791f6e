#include "browser/tablecatalogue.h"

#include "browser/catalogue.h"
#include "browser/catalogueview.h"
#include "browser/datadictionary.h"
#include "browser/servercontext.h"
#include "browser/tablebrowser.h"
#include "platform/db/connection.h"
#include "platform/db/connectionstring.h"
#include "platform/db/dbclient.h"
#include "platform/db/dberror.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"

#include <QDir>

namespace tw {

TableCatalogue::TableCatalogue(ServerContext &context, db::DbClient &client, DataDictionary &dictionary,
                               TableBrowser &browser, Dialogs &dialogs, CatalogueView &view, QString programFolder)
    : m_context(context), m_client(client), m_dictionary(dictionary), m_browser(browser), m_dialogs(dialogs),
      m_view(view),
      m_programFolder(std::move(programFolder))
{
}

void TableCatalogue::report(const Error &error)
{
    // Names what was really opened: the sample's file, or the connection string.
    m_dialogs.warning(QCoreApplication::translate("tw::TableCatalogue", "%1.  Using %2")
                          .arg(formErrorText(error, u"InitalizeDB", u"frmMain"),
                               m_client.describeTarget(m_context.connectionString)),
                      QString());
}

void TableCatalogue::closeTableList()
{
    if (m_tableList.isOpen())
        m_tableList.close();
}

void TableCatalogue::openCatalogue()
{
    const auto connection = m_client.connect(m_context.connectionString);
    const Statement statement = catalogueStatement(connection->kind(), m_context.useTables, m_context.showZorvaDb);
    m_tableList.open(m_client, statement.sql, m_context.connectionString, statement.params);
}

void TableCatalogue::initializeDatabase()
{
    // Opening phase: a missing alternate database falls back to the primary
    // one once; every other failure is reported and the next step runs.
    closeTableList();
    m_browser.forgetShownTable();
    try {
        openCatalogue();
    } catch (const Error &error) {
        if (m_context.showZorvaDb) {
            report(error);
        } else {
            m_dialogs.warning(translated(PellmarMissingMessage), QString());
            m_context.showZorvaDb = true;
            m_context.connectionString = withDatabase(m_context.connectionString, QStringLiteral("ZorvaDb"));
            try {
                openCatalogue();
            } catch (const Error &again) {
                report(again);
            }
        }
    }
    // Without a table list, the steps that show it would only report the
    // same failure again: the window empties after the one message.
    if (!m_tableList.isOpen()) {
        m_view.bindTableList(nullptr);
    } else {
        try {
            m_view.bindTableList(m_tableList.rows());
        } catch (const Error &error) {
            report(error);
        }

        // Second phase: each failing step is reported and the next one runs.
        try {
            m_tableList.moveFirst();
        } catch (const Error &error) {
            report(error);
        }
        try {
            m_view.setCurrentTableRow(1);
        } catch (const Error &error) {
            report(error);
        }
    }
    if (!m_dictionary.load(QDir(m_programFolder).filePath(dataDictionaryFileName(m_context.showZorvaDb))))
        m_dialogs.warning(QCoreApplication::translate("tw::TableCatalogue", "XML problem at startup"), QString());
    try {
        m_view.setupTooltip();
    } catch (const Error &error) {
        report(error);
    }
    m_view.loadTableView();
}

void TableCatalogue::flipTablesOrViews()
{
    m_context.useTables = !m_context.useTables;
    initializeDatabase();
}

}  // namespace tw
