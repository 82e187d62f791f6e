/*
 * Starts the program in stages, each of which can end it early. The arguments are parsed first,
 * and help, version and registry commands are answered as plain console output before a
 * QApplication exists. Only then are the services built, handed to the main window and followed by
 * the session's startup. The registry variable has to be settled before the registry code runs,
 * and the connection string before the startup.
 */
#include "gui/main/mainwindow.h"
#include "gui/widgets/qtdialogs.h"
#include "platform/connectionresolver.h"
#include "platform/registry/registrystore.h"
#include "platform/system/freedmemory.h"
#include "platform/system/programfiles.h"
#include "platform/system/workstationinfo.h"
#include "registry/registryapi.h"
#include "registry/registrycommand.h"
#include "remote/networkdiscovery.h"
#include "session/commandline.h"
#include "session/settingsstore.h"
#include "support/version.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {

// The option list is rendered first and put in for %1 in a single step, so its lines can change
// without touching the surrounding text.
QString helpText()
{
    using tw::SharedOption;
    const QString options = tw::renderOptionsHelp({
        tw::sharedOptionHelp(SharedOption::Sample),
        // The window can switch connections later: the string is where it starts.
        {tw::sharedOptionHelp(SharedOption::ConnectionString).label,
         {QCoreApplication::translate("tw::Tramwick",
                                      "start on the ODBC connection string S instead of the local server")}},
        {u"--import-reg FILE"_qs,
         {QCoreApplication::translate("tw::Tramwick",
                                      "import a .reg file (REGEDIT4 or version 5) into the registry store")}},
        {u"--export-reg FILE KEY [--regedit4]"_qs,
         {QCoreApplication::translate("tw::Tramwick",
                                      "export KEY (e.g. HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel) to FILE")}},
        tw::sharedOptionHelp(SharedOption::Help),
        {u"--version"_qs, {QCoreApplication::translate("tw::Tramwick", "print the version and end")}},
    });
    //: %1 is the list of options, one or more lines each.
    return QCoreApplication::translate(
               "tw::Tramwick",
               "Usage: tramwick [options] [pellmar] [/named:INSTANCE]\n"
               "\n"
               "Reads the database of a Zorva voice-messaging server.\n"
               "\n"
               "Words the program has always understood:\n"
               "  pellmar                 offer the alternate database PellmarDb in the Options menu\n"
               "  /named:INSTANCE         use the named SQL Server instance on this machine\n"
               "\n"
               "Options:\n"
               "%1"
               "\n"
               "Environment:\n"
               "  TRAMWICK_REGISTRY       the registry store file (default /var/lib/tramwick/registry.db)\n")
        .arg(options);
}

}  // namespace

int main(int argc, char *argv[])
{
    tw::returnLargeBlocksWhenFreed();
    // Copied before QApplication is built, because Qt takes its own options out of argc and argv.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const tw::ProgramOptions options = tw::parseProgramOptions(args);
    if (options.help) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return 0;
    }
    // Tested after help, so a command line with both prints the help.
    if (args.contains(u"--version"_qs)) {
        std::printf("tramwick %s\n", tw::version::Text);
        return 0;
    }
    // A variable that is already set wins over the sample folder; one set to nothing counts as
    // unset. With the sample folder /tmp/demo the store becomes /tmp/demo/registry.db. This has to
    // come before the registry command and defaultPath() below.
    if (!options.sampleFolder.isEmpty() && qEnvironmentVariableIsEmpty("TRAMWICK_REGISTRY"))
        qputenv("TRAMWICK_REGISTRY", QDir(options.sampleFolder).filePath(QStringLiteral("registry.db")).toLocal8Bit());

    {
        // The block ends the two streams, and so flushes them, before the window part starts. The
        // result is tested for being there, not for its value: a code of 0 also ends the program
        // here.
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const auto code = tw::registry::runRegistryCommand(args, out, err))
            return *code;
    }
    QApplication app(argc, argv);
    const tw::WorkStationInfo workstation;
    tw::db::ConnectionResolver resolver({options.sampleFolder, workstation.computerName()});
    tw::registry::RegistryStore store(tw::registry::RegistryStore::defaultPath());
    tw::registry::RegistryAPI registry(store);
    tw::QtSettingsStore settings;
    tw::QtDialogs dialogs(tw::MainSession::caption({}));
    // The attach dialog's look at the network; a variable that cannot be
    // used is said once here and left out.
    QString discoveryProblem;
    tw::remote::NetworkDiscovery discovery(tw::remote::NetworkDiscoveryOptions::fromEnvironment(&discoveryProblem));
    if (!discoveryProblem.isEmpty())
        std::fprintf(stderr, "tramwick: %s\n", discoveryProblem.toLocal8Bit().constData());

    // Declared after everything it is given: locals are destroyed in reverse order, so the window
    // goes before its services.
    tw::MainWindow window({resolver, registry, settings, dialogs, tw::programFilesFolder(),
                           options.argumentText, workstation.computerName(), tw::db::QueryRunner::Mode::Worker,
                           &discovery});
    // The window needs the dialogs to be constructed, so their parent can be set only now.
    dialogs.setParent(&window);
    window.session().context().connectionString = options.connectionString;
    // A startup that returns false ends the program with code 0, without showing the window or
    // entering the event loop.
    if (!window.session().runStartup())
        return 0;
    window.show();
    return app.exec();
}
