/*
 * Translates between written key paths and the pair of a root and a list of names that the store
 * works with. Splitting cuts off the root at the first backslash, looks it up in one table and
 * checks the remaining names; joining always uses the long root name.
 */
#include "platform/registry/registrypath.h"

#include <array>

namespace tw::registry {

namespace {

struct RootNames {
    Root root;
    const char16_t *name;
    const char16_t *shortName;
};

constexpr std::array<RootNames, 5> kRoots{{
    {Root::ClassesRoot, u"HKEY_CLASSES_ROOT", u"HKCR"},
    {Root::CurrentUser, u"HKEY_CURRENT_USER", u"HKCU"},
    {Root::LocalMachine, u"HKEY_LOCAL_MACHINE", u"HKLM"},
    {Root::Users, u"HKEY_USERS", u"HKU"},
    {Root::CurrentConfig, u"HKEY_CURRENT_CONFIG", u"HKCC"},
}};

}  // namespace

QString rootName(Root root)
{
    for (const RootNames &r : kRoots)
        if (r.root == root)
            return QString::fromUtf16(r.name);
    return QString();
}

std::optional<Root> rootFromName(const QString &name)
{
    for (const RootNames &r : kRoots) {
        if (name.compare(QString::fromUtf16(r.name), Qt::CaseInsensitive) == 0
            || name.compare(QString::fromUtf16(r.shortName), Qt::CaseInsensitive) == 0)
            return r.root;
    }
    return std::nullopt;
}

std::optional<QStringList> splitKeyPath(const QString &path)
{
    // Splitting an empty string yields one empty name, which the loop below would reject, so the
    // root is handled first.
    if (path.isEmpty() || path == u"\\")
        return QStringList();
    QStringList names = path.split(u'\\');
    // "A\B\" splits into A, B and an empty name, which is dropped; "A\B\\" still has an empty name
    // left and is refused.
    if (names.size() > 1 && names.last().isEmpty())
        names.removeLast();
    for (const QString &n : names)
        if (n.isEmpty())
            return std::nullopt;
    return names;
}

std::optional<std::pair<Root, QStringList>> splitFullKeyPath(const QString &fullPath)
{
    const qsizetype slash = fullPath.indexOf(u'\\');
    const auto root = rootFromName(slash < 0 ? fullPath : fullPath.left(slash));
    if (!root)
        return std::nullopt;
    const auto names = splitKeyPath(slash < 0 ? QString() : fullPath.mid(slash + 1));
    if (!names)
        return std::nullopt;
    return std::make_pair(*root, *names);
}

QString fullKeyPath(Root root, const QStringList &names)
{
    QString s = rootName(root);
    for (const QString &n : names)
        s += u'\\' + n;
    return s;
}

QString foldKeyName(const QString &name)
{
    // The store saves this form beside each name and searches by it, so a different folding would
    // no longer match the rows already written.
    return name.toCaseFolded();
}

}  // namespace tw::registry
