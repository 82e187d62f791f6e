#include "clisession.h"

#include "session/commandline.h"
#include "session/zorvaversion.h"
#include "cliarguments.h"
#include "platform/system/processpriority.h"
#include "platform/ui/dialogs.h"

namespace tw::cli {

CliSession::CliSession(const CliArguments &arguments, Dialogs &dialogs, QString programFolder, QString computerName)
    : m_arguments(arguments), m_dialogs(dialogs), m_computerName(std::move(computerName)),
      m_resolver({arguments.sampleFolder, m_computerName}), m_store(registry::RegistryStore::defaultPath()),
      m_registry(m_store), m_browser(m_context, m_resolver, m_dictionary),
      m_catalogue(m_context, m_resolver, m_dictionary, m_browser, m_dialogs, *this, std::move(programFolder)),
      m_lookup(m_context, m_resolver, m_dialogs)
{
}

bool CliSession::start()
{
    // A support tool on a live server gives way to the product, as the window does.
    SetProcessPriority(PriorityClass::BelowNormal);
    m_context.ProductVersion = getVersion(m_registry, m_dialogs);
    if (!bIsVersionGreaterThanOrEqualTo(m_context.ProductVersion, 3, 1, 1, 0)) {
        m_dialogs.warning(QStringLiteral("This tool only runs on Zorva 3.1(1) servers or higher"), QString());
        return false;
    }
    // The window offers "Use Views" from version 4 on only.
    if (m_arguments.useViews && m_context.ProductVersion.Major < 4) {
        m_dialogs.message(QStringLiteral("--views needs a Zorva 4 server or higher"), QString());
        return false;
    }
    m_context.UseTables = !m_arguments.useViews;

    // Without a menu to choose from, "pellmar" chooses the alternate database.
    const CommandLine commandLine = parseCommandLine(m_arguments.argumentText);
    m_context.ShowZorvaDb = !commandLine.pellmar;
    m_context.ConnectionString = m_arguments.connectionString;
    if (m_context.ConnectionString.isEmpty()) {
        m_context.ServerName = m_computerName;
        m_context.ConnectionString =
            composeLocalConnectionString(m_context.ShowZorvaDb, m_context.ServerName, commandLine.instanceName);
    }
    m_catalogue.InitalizeDB();
    return m_catalogue.tableList().isOpen();
}

void CliSession::bindTableList(std::shared_ptr<const db::RowStore> rows)
{
    m_tableList = RowStoreCells(std::move(rows));
}

QStringList CliSession::tableNames() const
{
    QStringList names;
    for (int row = 1; row < m_tableList.rows(); ++row)
        names << m_tableList.textMatrix(row, 1);
    return names;
}

std::optional<QString> CliSession::listedName(const QString &typed) const
{
    const QStringList names = tableNames();
    if (names.contains(typed))
        return typed;
    for (const QString &name : names)
        if (name.compare(typed, Qt::CaseInsensitive) == 0)
            return name;
    return std::nullopt;
}

TableLoad CliSession::loadTable(const QString &listedName)
{
    return m_browser.LoadTableView(listedName, LockOptions{});
}

}  // namespace tw::cli
