// tramwick-sample: builds the sample databases the browser is developed and
// tested against.
#include "platform/error.h"
#include "sample/syntheticregistry.h"
#include "sample/targets.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

// Goes to stdout when asked for and to stderr when there is nothing to do. The option names, the
// limits and the default of 20 columns are repeated here by hand and have to follow the parser
// below.
constexpr const char *Usage =
    "usage: tramwick-sample [--sqlite DIR] [--odbc CONNECTION-STRING] [--large N]\n"
    "                       [--catalogue TABLES[xCOLUMNS]] [--procedures N]\n"
    "                       [--config-nodes N] [--registry-keys N --registry-store FILE]\n"
    "\n"
    "Builds the sample databases ZorvaDb and PellmarDb, the same content every time.\n"
    "\n"
    "  --sqlite DIR    write DIR/ZorvaDb.sqlite and DIR/PellmarDb.sqlite\n"
    "                  (each replaces an existing file only when complete)\n"
    "  --odbc STRING   load both databases into the MariaDB server the ODBC\n"
    "                  connection string reaches, replacing an earlier load\n"
    "  --large N       also create the table CallDetailRecord with N rows in ZorvaDb\n"
    "  --catalogue TABLESxCOLUMNS\n"
    "                  also create TABLES empty tables of COLUMNS columns each (20 when\n"
    "                  left out) in ZorvaDb, named CatalogueBench and a number; e.g. 1000x20\n"
    "  --procedures N  with --odbc: also create N product stored procedures in ZorvaDb,\n"
    "                  named csp_Generated0001 and on, of two to four parameters each\n"
    "  --config-nodes N\n"
    "                  give ZorvaDb a generated configuration of N nodes (vw_Configuration)\n"
    "                  in place of the sample's own\n"
    "  --registry-keys N --registry-store FILE\n"
    "                  write a registry store FILE (replaced) with N generated keys below\n"
    "                  HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel, five values each\n"
    "  --help          show this text\n";

// Returns the exit code so that main can report and leave in one statement. Code 1 stands for a
// bad argument or a failed run, 2 for a call that names no output.
int fail(const QString &message)
{
    std::fprintf(stderr, "tramwick-sample: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// "1000x20" or "1000"; nullopt unless both counts are whole numbers of 1 or more.
std::optional<tw::sample::CatalogueSize> catalogueSize(const QString &value)
{
    // The x must be lower case: "1000X20" stays one part and fails as a number. "10x20x30" has
    // three parts and is refused, and "1000x" fails on its empty second count.
    const QStringList parts = value.split(u'x');
    if (parts.size() > 2)
        return std::nullopt;
    bool tablesOk = false;
    // Starts as true because nothing sets it when the second count is left out; tablesOk is set in
    // either case.
    bool columnsOk = true;
    const tw::sample::CatalogueSize size{parts[0].toInt(&tablesOk), parts.size() == 2 ? parts[1].toInt(&columnsOk) : 20};
    // toInt also reports failure when the number does not fit an int, so an oversized count ends
    // here too.
    if (!tablesOk || !columnsOk || size.tables < 1 || size.columns < 1)
        return std::nullopt;
    return size;
}

}  // namespace

// Reads all arguments first, then checks how they combine, and only then writes anything, so a
// mistake in the last argument leaves existing files and databases untouched.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString sqliteFolder;
    QString odbc;
    qint64 large = 0;
    int procedures = 0;
    int configNodes = 0;
    int registryKeys = 0;
    QString registryStore;
    tw::sample::CatalogueSize catalogue;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes effect only when the loop gets here: a faulty argument further left is reported
        // instead, and after an option that wants a value, "--help" is taken as that value.
        if (a == u"--help" || a == u"-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        // Names are checked before values, so an unknown last argument is reported as unknown and
        // not as lacking a value. The chain below ends in a plain else for --large, which makes
        // this test its guard: a new option needs both an entry here and a branch there.
        if (a != u"--sqlite" && a != u"--odbc" && a != u"--large" && a != u"--catalogue" && a != u"--procedures"
            && a != u"--config-nodes" && a != u"--registry-keys" && a != u"--registry-store")
            return fail(u"unknown argument \""_qs + a + u"\" (see --help)"_qs);
        // Empty values are refused so that an empty string can later mean that the option was not
        // given.
        if (i + 1 >= args.size() || args[i + 1].isEmpty())
            return fail(a + u" needs a value (see --help)"_qs);
        // Steps over the value so the loop does not read it as an option. When an option is
        // repeated, the last value counts.
        const QString value = args[++i];
        if (a == u"--sqlite") {
            sqliteFolder = value;
        } else if (a == u"--odbc") {
            odbc = value;
        } else if (a == u"--catalogue") {
            const auto size = catalogueSize(value);
            if (!size)
                return fail(u"--catalogue needs TABLES or TABLESxCOLUMNS, each 1 or more, not \""_qs + value + u'"');
            catalogue = *size;
        } else if (a == u"--procedures") {
            bool ok = false;
            // 0 is accepted and equals leaving the option out, as it is for --large.
            procedures = value.toInt(&ok);
            if (!ok || procedures < 0)
                return fail(u"--procedures needs a count of 0 or more, not \""_qs + value + u'"');
        } else if (a == u"--registry-store") {
            registryStore = value;
        } else if (a == u"--registry-keys") {
            bool ok = false;
            registryKeys = value.toInt(&ok);
            if (!ok || registryKeys < 1)
                return fail(u"--registry-keys needs a key count of 1 or more, not \""_qs + value + u'"');
        } else if (a == u"--config-nodes") {
            bool ok = false;
            configNodes = value.toInt(&ok);
            // 0 is refused because it is the starting value of configNodes, which stands for the
            // sample's own configuration.
            if (!ok || configNodes < 1)
                return fail(u"--config-nodes needs a node count of 1 or more, not \""_qs + value + u'"');
        } else {
            bool ok = false;
            // Read as 64 bits, so the row count may exceed the range of an int.
            large = value.toLongLong(&ok);
            if (!ok || large < 0)
                return fail(u"--large needs a row count of 0 or more, not \""_qs + value + u'"');
        }
    }
    // True when exactly one of the two was given. The count is at least 1 once parsed, so above 0
    // means present.
    if ((registryKeys > 0) != !registryStore.isEmpty())
        return fail(u"--registry-keys and --registry-store go together"_qs);
    // Options such as --large or --catalogue only shape an output; without a folder, a connection
    // or a registry store there is nothing to apply them to.
    if (sqliteFolder.isEmpty() && odbc.isEmpty() && registryStore.isEmpty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // SQLite has no stored procedures.
    if (procedures > 0 && odbc.isEmpty())
        return fail(u"--procedures goes with --odbc"_qs);
    // The outputs are made one after the other. An exception skips those still to come, and
    // nothing here undoes the ones already finished.
    try {
        if (!registryStore.isEmpty())
            tw::sample::writeSyntheticRegistry(registryStore, registryKeys);
        // Both database outputs get the same sizes, so one run can fill SQLite files and a server
        // alike; only procedures goes to the server alone.
        if (!sqliteFolder.isEmpty())
            tw::sample::writeSqliteFiles(sqliteFolder, large, catalogue, configNodes);
        if (!odbc.isEmpty())
            tw::sample::loadMariaDb(odbc, large, catalogue, procedures, configNodes);
    } catch (const tw::Error &e) {
        return fail(u"error "_qs + QString::number(e.number()) + u": "_qs + e.description());
    } catch (const std::exception &e) {
        // what() gives plain bytes, read here in the local encoding, the same one fail uses for
        // printing.
        return fail(QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
