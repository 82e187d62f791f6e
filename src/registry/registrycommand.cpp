/*
 * Runs a registry import or export from the command line in place of a normal start. The overload
 * without a store looks for either option first and constructs a store only then; the other checks
 * the operands, calls importRegFile or exportRegFile and turns the outcome into an exit code.
 * Success text goes to out, complaints to err, and a RegFileError or StoreError thrown by that
 * work ends as a message and the failure code.
 */
#include "registry/registrycommand.h"

#include "platform/registry/regfile.h"
#include "platform/registry/registrystore.h"
#include "platform/usertext.h"

namespace tw::registry {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const QString kImport = u"--import-reg"_qs;
const QString kExport = u"--export-reg"_qs;
const QString kRegedit4 = u"--regedit4"_qs;

// Returns the exit code so that a caller can report the problem and leave in one statement.
int usage(QTextStream &err, const QString &problem)
{
    //: %1 is what is wrong with the command line.
    err << QCoreApplication::translate(
               "tw::registry::RegistryCommand",
               "%1\n"
               "Usage: --import-reg FILE\n"
               "       --export-reg FILE KEY [--regedit4]   (KEY like HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel)\n")
               .arg(problem);
    err.flush();
    return kUsage;
}

}  // namespace

std::optional<int> runRegistryCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Tested before the store is constructed, so an ordinary start does not set one up here.
    if (!args.contains(kImport) && !args.contains(kExport))
        return std::nullopt;
    RegistryStore store;
    return runRegistryCommand(args, store, out, err);
}

std::optional<int> runRegistryCommand(const QStringList &args, RegistryStore &store, QTextStream &out,
                                      QTextStream &err)
{
    // The positions are kept, not just the presence, because the operands are read relative to
    // them; -1 means absent.
    const qsizetype importAt = args.indexOf(kImport);
    const qsizetype exportAt = args.indexOf(kExport);
    if (importAt < 0 && exportAt < 0)
        return std::nullopt;
    if (importAt >= 0 && exportAt >= 0)
        return usage(err, QCoreApplication::translate("tw::registry::RegistryCommand",
                                                      "Give either --import-reg or --export-reg, not both."));

    try {
        if (importAt >= 0) {
            // The size is tested first, so the index is in range when the operand is read. An
            // operand starting with "--" counts as a forgotten file name; a file really named so
            // can be given as "./--name".
            if (importAt + 1 >= args.size() || args[importAt + 1].startsWith(u"--"))
                return usage(err, QCoreApplication::translate("tw::registry::RegistryCommand",
                                                              "--import-reg needs the file to import."));
            const QString file = args[importAt + 1];
            importRegFile(store, file);
            out << QCoreApplication::translate("tw::registry::RegistryCommand", "Imported %1 into %2")
                       .arg(file, store.path())
                << "\n";
        } else {
            // Both operands must follow directly: with the option at index 1 the list needs at
            // least 4 entries, and --regedit4 between them is a usage error.
            if (exportAt + 2 >= args.size() || args[exportAt + 1].startsWith(u"--")
                || args[exportAt + 2].startsWith(u"--"))
                return usage(err, QCoreApplication::translate(
                                      "tw::registry::RegistryCommand",
                                      "--export-reg needs the file to write and the key to export."));
            const QString file = args[exportAt + 1];
            // Parsed before the export starts, so a malformed key is refused without the file
            // being touched.
            const auto key = splitFullKeyPath(args[exportAt + 2]);
            if (!key)
                return usage(err, QCoreApplication::translate("tw::registry::RegistryCommand",
                                                              "\"%1\" is not a key below one of the HKEY_ roots.")
                                      .arg(args[exportAt + 2]));
            // Looked for anywhere in the list, so it may also stand before --export-reg.
            const RegFormat format = args.contains(kRegedit4) ? RegFormat::Regedit4 : RegFormat::Version5;
            exportRegFile(store, file, key->first, key->second, format);
            out << QCoreApplication::translate("tw::registry::RegistryCommand", "Exported %1 to %2")
                       .arg(fullKeyPath(key->first, key->second), file)
                << "\n";
        }
    } catch (const RegFileError &e) {
        // "in.reg: Line 12: ..." for faults inside the file.
        if (e.line() > 0) {
            //: %1 is the file, %2 what is wrong in it.
            err << QCoreApplication::translate("tw::registry::RegistryCommand", "%1: %2")
                       .arg(args.value(importAt + 1), e.message());
        } else {
            err << e.message();
        }
        err << "\n";
        err.flush();
        return kFailed;
    } catch (const StoreError &e) {
        err << e.message() << "\n";
        err.flush();
        return kFailed;
    }
    // Only success gets here; the failing branches flush err themselves before they return.
    out.flush();
    return kDone;
}

}  // namespace tw::registry
