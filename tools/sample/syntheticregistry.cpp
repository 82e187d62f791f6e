/*
 * Writes a registry store file from scratch, with five values per generated key. Nothing is
 * random, so the same key count gives the same edits, which are collected in one list and applied
 * in a single call.
 */
#include "sample/syntheticregistry.h"

#include "platform/registry/registrystore.h"

#include <QFile>

namespace tw::sample {

namespace {

// Low byte first, as REG_DWORD data is stored: 0x12345678 becomes 78 56 34 12.
QByteArray dword(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

}  // namespace

void writeSyntheticRegistry(const QString &file, int keys)
{
    // Removed before the store is opened, so keys of an earlier run can't remain.
    QFile::remove(file);
    registry::RegistryStore store(file);
    QList<registry::StoreEdit> edits;
    edits.reserve(qsizetype(keys) * 5);
    // The first ten keys lie below the product key, the next ones ten to a
    // parent in order (key i below key i / 10 - 1): 10,000 keys reach four levels.
    std::vector<QStringList> paths;
    paths.reserve(size_t(keys));
    for (int i = 0; i < keys; ++i) {
        QStringList path;
        if (i < 10)
            path = {u"SOFTWARE"_qs, u"Nimbrel"_qs};
        else
            path = paths[size_t(i / 10 - 1)];
        // Key 123 lies below key 11, which lies below key 0. A parent's index is always smaller,
        // so its path exists already.
        path << QStringLiteral("Key %1").arg(i, 5, 10, QLatin1Char('0'));
        paths.push_back(path);
        const auto value = [&](const QString &name, quint32 type, const QByteArray &data) {
            registry::StoreEdit e;
            e.kind = registry::StoreEdit::Kind::SetValue;
            e.path = path;
            e.name = name;
            e.type = type;
            e.data = data;
            edits.append(e);
        };
        value(u"Name"_qs, registry::REG_SZ, QStringLiteral("Generated setting %1").arg(i).toUtf8() + '\0');
        // Unsigned multiplication wraps at 32 bits, scattering the counts.
        value(u"Count"_qs, registry::REG_DWORD, dword(quint32(i) * 2654435761u));
        value(u"Enabled"_qs, registry::REG_DWORD, dword(quint32(i % 2)));
        value(u"Path"_qs, registry::REG_SZ, QStringLiteral("C:\\Nimbrel\\Data\\%1").arg(i).toUtf8() + '\0');
        value(u"Stamp"_qs, registry::REG_BINARY, dword(quint32(i)) + dword(~quint32(i)));
    }
    store.apply(edits);
}

}  // namespace tw::sample
