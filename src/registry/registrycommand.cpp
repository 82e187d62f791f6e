#include "registry/registrycommand.h"

#include "platform/registry/regfile.h"
#include "platform/registry/registrystore.h"

namespace tw::registry {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const QString kImport = u"--import-reg"_qs;
const QString kExport = u"--export-reg"_qs;
const QString kRegedit4 = u"--regedit4"_qs;

int usage(QTextStream &err, const QString &problem)
{
    err << problem << "\n"
        << "Usage: --import-reg FILE\n"
        << "       --export-reg FILE KEY [--regedit4]   (KEY like HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel)\n";
    err.flush();
    return kUsage;
}

}  // namespace

std::optional<int> runRegistryCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (!args.contains(kImport) && !args.contains(kExport))
        return std::nullopt;
    RegistryStore store;
    return runRegistryCommand(args, store, out, err);
}

std::optional<int> runRegistryCommand(const QStringList &args, RegistryStore &store, QTextStream &out,
                                      QTextStream &err)
{
    const qsizetype importAt = args.indexOf(kImport);
    const qsizetype exportAt = args.indexOf(kExport);
    if (importAt < 0 && exportAt < 0)
        return std::nullopt;
    if (importAt >= 0 && exportAt >= 0)
        return usage(err, u"Give either --import-reg or --export-reg, not both."_qs);

    try {
        if (importAt >= 0) {
            if (importAt + 1 >= args.size() || args[importAt + 1].startsWith(u"--"))
                return usage(err, u"--import-reg needs the file to import."_qs);
            const QString file = args[importAt + 1];
            importRegFile(store, file);
            out << "Imported " << file << " into " << store.path() << "\n";
        } else {
            if (exportAt + 2 >= args.size() || args[exportAt + 1].startsWith(u"--")
                || args[exportAt + 2].startsWith(u"--"))
                return usage(err, u"--export-reg needs the file to write and the key to export."_qs);
            const QString file = args[exportAt + 1];
            const auto key = splitFullKeyPath(args[exportAt + 2]);
            if (!key)
                return usage(err, u"\""_qs + args[exportAt + 2]
                                      + u"\" is not a key below one of the HKEY_ roots."_qs);
            const RegFormat format = args.contains(kRegedit4) ? RegFormat::Regedit4 : RegFormat::Version5;
            exportRegFile(store, file, key->first, key->second, format);
            out << "Exported " << fullKeyPath(key->first, key->second) << " to " << file << "\n";
        }
    } catch (const RegFileError &e) {
        // "in.reg: Line 12: ..." for faults inside the file.
        if (e.line() > 0)
            err << args.value(importAt + 1) << ": ";
        err << e.message() << "\n";
        err.flush();
        return kFailed;
    } catch (const StoreError &e) {
        err << e.message() << "\n";
        err.flush();
        return kFailed;
    }
    out.flush();
    return kDone;
}

}  // namespace tw::registry
