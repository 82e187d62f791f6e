// tramwick-cli registry and config: the registry explorer and the
// configuration explorer for a terminal, through the same sources the one
// explorer window shows, in its order: the tree parents first, then each
// node's grid rows.
#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "config/configexplorer.h"
#include "platform/db/queryrunner.h"
#include "platform/system/programfiles.h"
#include "platform/ui/dialogs.h"
#include "registry/registryexplorer.h"
#include "stderrdialogs.h"
#include "tabfields.h"

#include <QCoreApplication>

namespace tw::cli {

namespace {

// Passes what a source tells on, counting it: a told failure leaves part of
// the output out, which the exit status then says.
class CountingDialogs : public Dialogs {
public:
    // Keeps only a reference, so the wrapped Dialogs must outlive this object. Both commands wrap
    // the session's own.
    explicit CountingDialogs(Dialogs &inner) : m_inner(inner) {}
    // Counts messages and warnings alone. Questions, input boxes and file choosers pass through
    // uncounted, so a question answered No does not by itself change the exit status.
    int told = 0;

    void message(const QString &text, const QString &title) override
    {
        ++told;
        m_inner.message(text, title);
    }
    void warning(const QString &text, const QString &title) override
    {
        ++told;
        m_inner.warning(text, title);
    }
    bool askYesNo(const QString &text, const QString &title) override { return m_inner.askYesNo(text, title); }
    bool askOkCancel(const QString &text, const QString &title) override { return m_inner.askOkCancel(text, title); }
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        return m_inner.inputBox(prompt, title, defaultText);
    }
    std::optional<QString> chooseSaveFile(const FileRequest &request) override
    {
        return m_inner.chooseSaveFile(request);
    }
    std::optional<QString> chooseOpenFile(const FileRequest &request) override
    {
        return m_inner.chooseOpenFile(request);
    }

private:
    Dialogs &m_inner;
};

// The node key a KEY operand stands for ("" for the whole tree), or nullopt
// when it lies outside HKEY_LOCAL_MACHINE\SOFTWARE\Nimbrel.
std::optional<QString> registryNodeKey(QString key)
{
    // At most one root prefix is taken off, in any letter case; a key typed without one goes on as
    // it stands.
    for (const QStringView prefix : {u"HKEY_LOCAL_MACHINE\\", u"HKLM\\"}) {
        if (key.startsWith(prefix, Qt::CaseInsensitive)) {
            key = key.mid(prefix.size());
            break;
        }
    }
    // The closing backslash lets the base key itself match when typed without one, and keeps out a
    // sibling: SOFTWARE\Nimbrel2 becomes SOFTWARE\Nimbrel2\, which does not start with the base.
    if (!key.endsWith(u'\\'))
        key += u'\\';
    const QStringView base = u"SOFTWARE\\Nimbrel\\";
    if (!key.startsWith(base, Qt::CaseInsensitive))
        return std::nullopt;
    return key.mid(base.size());
}

}  // namespace

int runRegistry(CliSession &session, const CliArguments &arguments)
{
    // Stays empty without an operand, and an empty prefix matches every node.
    QString below;
    if (!arguments.operands.isEmpty()) {
        const std::optional<QString> key = registryNodeKey(arguments.operands.first());
        if (!key) {
            //: %1 is the key as typed.
            printError(QCoreApplication::translate("tw::cli::ExplorerCommands",
                                                   "'%1' is not below HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel")
                           .arg(arguments.operands.first()));
            return ExitFailure;
        }
        below = *key;
    }
    // Declared before the source that is given it, so it is destroyed after that source.
    CountingDialogs dialogs(session.dialogs());
    registry::RegistryExplorerSource source(session.registry(), dialogs);
    // A failed load is told through printError and not through the counter, so this line adds
    // nothing to told. The rows still come out, with the description fields empty where the source
    // has none.
    if (arguments.describeValues && !source.loadDescriptions(programFilesFolder()))
        printError(QCoreApplication::translate("tw::cli::ExplorerCommands", "XML problem - can't open registry info"));

    // The whole tree counts as found from the start, so a tree without nodes ends in ExitOk and
    // not in ExitNotFound.
    bool keyFound = below.isEmpty();
    for (const ExplorerNode &node : source.buildTree()) {
        if (!node.key.startsWith(below, Qt::CaseInsensitive))
            continue;
        // Set before the rows are asked for: a node whose rows cannot be had was still found.
        keyFound = true;
        const std::optional<std::vector<ExplorerRow>> rows = source.rowsOf(node.key);
        if (!rows)
            continue;
        for (const ExplorerRow &row : *rows) {
            // A row without a value gets an empty field, so each line keeps three fields, or six
            // with descriptions.
            QStringList fields{row.path, row.key, row.value.value_or(QString())};
            if (arguments.describeValues) {
                const registry::RegistryValueDescription d =
                    source.description(row.path, row.key).value_or(registry::RegistryValueDescription{});
                fields << d.type << d.defaultValue << d.description;
            }
            printOut(tabLine(fields));
        }
    }
    // Tested before keyFound, because a failure told while reading may be the very reason the key
    // is missing. ExitNotFound is thus given only when nothing was told.
    if (dialogs.told > 0)
        return ExitFailure;
    if (!keyFound) {
        //: %1 is the key as typed.
        printError(QCoreApplication::translate("tw::cli::ExplorerCommands", "no registry key '%1'")
                       .arg(arguments.operands.first()));
        return ExitNotFound;
    }
    return ExitOk;
}

int runConfig(CliSession &session, const CliArguments &arguments)
{
    CountingDialogs dialogs(session.dialogs());
    ConfigExplorerSource configuration(dialogs);
    ExplorerSource &source = configuration;
    if (arguments.describeValues && !source.loadDescriptions(programFilesFolder()))
        printError(QCoreApplication::translate("tw::cli::ExplorerCommands",
                                               "the configuration descriptions could not be read"));

    // Filled by the second callback and looked at right after run, so this counts on run having
    // called back by the time it returns.
    std::optional<Error> failure;
    // The source takes in the configuration while the connection is at hand; the tree and the rows
    // are asked of it afterwards, with no connection passed.
    session.runner().run(
        session.context().connectionString,
        [&](db::Connection &connection, const db::RecordSet::Progress &) { source.read(&connection); },
        [&](std::optional<Error> error, bool) { failure = std::move(error); });
    // Nothing has been printed yet at this point, so a failed read leaves standard output empty.
    if (failure) {
        //: %1 is why the configuration could not be read.
        printError(QCoreApplication::translate("tw::cli::ExplorerCommands", "the configuration could not be read: %1")
                       .arg(errorText(*failure)));
        return ExitFailure;
    }
    for (const ExplorerNode &node : source.buildTree()) {
        const std::optional<std::vector<ExplorerRow>> rows = source.rowsOf(node.key);
        if (!rows)
            continue;
        for (const ExplorerRow &row : *rows) {
            // Two fields a line, or seven with descriptions. Unlike the registry's lines, there is
            // no separate key field.
            QStringList fields{row.path, row.value.value_or(QString())};
            if (arguments.describeValues) {
                const ConfigValueDescription d = configuration.description(row.path);
                fields << d.type << d.defaultValue << d.min << d.max << d.description;
            }
            printOut(tabLine(fields));
        }
    }
    // Rows already printed stay printed; the status alone says that something was told along the
    // way.
    return dialogs.told > 0 ? ExitFailure : ExitOk;
}

}  // namespace tw::cli
