#include "clisession.h"

#include "cliarguments.h"
#include "stderrdialogs.h"
#include "platform/ui/dialogs.h"
#include "platform/usertext.h"
#include "remote/remoteattach.h"
#include "session/commandline.h"

namespace tw::cli {

CliSession::CliSession(const CliArguments &arguments, Dialogs &dialogs, QString programFolder, QString computerName)
    : m_arguments(arguments), m_dialogs(dialogs), m_computerName(std::move(computerName)),
      m_resolver({arguments.sampleFolder, m_computerName, 1434, arguments.timeoutSeconds}), m_store(registry::RegistryStore::defaultPath()),
      m_registry(m_store),
      m_server({m_resolver, m_registry, m_dialogs, std::move(programFolder), m_computerName}, *this)
{
}

bool CliSession::start()
{
    if (m_server.passGate())
        return false;
    ServerContext &context = m_server.context();
    // The window offers "Use Views" from version 4 on only.
    if (m_arguments.useViews && context.productVersion.major < 4) {
        m_dialogs.message(
            QCoreApplication::translate("tw::cli::CliSession", "--views needs a Zorva 4 server or higher"), QString());
        return false;
    }
    context.useTables = !m_arguments.useViews;

    // Without a menu to choose from, "pellmar" chooses the alternate database.
    const CommandLine commandLine = parseCommandLine(m_arguments.argumentText);
    context.showZorvaDb = !commandLine.pellmar;
    context.connectionString = m_arguments.connectionString;
    if (!m_arguments.attach.isEmpty() && !attach())
        return false;
    m_server.connectLocally(commandLine.instanceName);
    m_server.initializeDatabase();
    return m_server.catalogue().tableList().isOpen();
}

bool CliSession::attach()
{
    // DOMAIN\SERVER, where the server may name an instance (HOST\INSTANCE).
    const QString domain = m_arguments.attach.section(u'\\', 0, 0);
    const QString server = m_arguments.attach.section(u'\\', 1);
    const remote::AttachTest test = remote::testAttach(m_resolver, server);
    if (test.result == remote::AttachTest::Result::Refused) {
        m_dialogs.warning(remote::refusedMessage(server), QString());
        return false;
    }
    // As the dialog does: told, and the attach goes on.
    if (test.result == remote::AttachTest::Result::Failed)
        m_dialogs.warning(remote::failedMessage(test.description), QString());
    m_server.attach(domain, server);
    return true;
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

TableLoad CliSession::streamTable(const QString &listedName, RowSink &sink)
{
    TableLoad load = m_server.tableBrowser().streamTable(listedName, LockOptions{}, sink);
    // A step that failed while the rows were read is told here. When the
    // rows were lost, the command that needed them says why, and the other
    // steps' failures only follow from the same cause.
    if (!load.error)
        for (const TableLoad::StepError &step : load.stepErrors)
            //: %1 is the part of the table ("the unique ID column"), %2 the table's name, %3 why.
            m_dialogs.warning(QCoreApplication::translate("tw::cli::CliSession", "%1 of %2 could not be read: %3")
                                  .arg(loadStepName(step.step), listedName, errorText(step.error)),
                              QString());
    return load;
}

}  // namespace tw::cli
