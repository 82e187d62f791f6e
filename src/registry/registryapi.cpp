/*
 * Offers registry-style calls on top of a store that keeps plain bytes, converting between those
 * bytes and RegData. The public methods share one path: clear m_lastStoreError, split the path
 * into key names, call the store, and keep the message of a StoreError instead of letting it out.
 * The caller then sees false, nullopt, the default value or nothing at all. Only createKey(),
 * renameKey() and a readValue() with an unsupported type throw an Error of their own. Since each
 * call clears the message first, it describes the latest call alone.
 */
#include "registry/registryapi.h"

#include "platform/error.h"
#include "platform/usertext.h"

#include <QtEndian>

namespace tw::registry {

namespace {

constexpr long kRegistryError = 1001;

// Drops a single closing NUL, the one storedBytes() appends; text stored without it reads the
// same.
QString textFromBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.endsWith('\0') ? bytes.left(bytes.size() - 1) : bytes);
}

// Missing high bytes count as zero: 01 02 gives 0x0201, or 513. Bytes beyond the fourth are
// ignored, so callers that mind must check the size.
qint32 dwordFromBytes(const QByteArray &bytes)
{
    char buffer[4] = {0, 0, 0, 0};
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), 4), buffer);
    return qFromLittleEndian<qint32>(buffer);
}

// Each value by its stored type: REG_SZ as text, REG_DWORD as an integer,
// any other type as bytes.
QList<RegValue> convertedValues(const QList<StoredValue> &stored)
{
    QList<RegValue> out;
    out.reserve(stored.size());
    // A REG_DWORD of fewer than four bytes is passed on as bytes here, whereas readValue() pads it
    // with zeros.
    for (const StoredValue &v : stored) {
        if (v.type == REG_SZ)
            out.append({v.name, textFromBytes(v.data)});
        else if (v.type == REG_DWORD && v.data.size() >= 4)
            out.append({v.name, dwordFromBytes(v.data)});
        else
            out.append({v.name, v.data});
    }
    return out;
}

// Calls itself for each child, so the result has the store's shape and order, and the recursion
// goes as deep as the keys are nested.
RegistryAPI::KeyTree convertedTree(const StoreKeyNode &node)
{
    RegistryAPI::KeyTree out{node.name, convertedValues(node.values), {}};
    out.children.reserve(node.children.size());
    for (const StoreKeyNode &child : node.children)
        out.children.push_back(convertedTree(child));
    return out;
}

QByteArray bytesFromDword(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

std::optional<qint32> toDword(const RegData &data)
{
    if (const auto *i = std::get_if<qint32>(&data))
        return *i;
    if (const auto *s = std::get_if<QString>(&data)) {
        bool ok = false;
        const qint64 v = s->trimmed().toLongLong(&ok);
        // Takes the signed and the unsigned way of writing the same 32 bits: "4294967295" and "-1"
        // both end up as -1. Text that is no decimal number, or is outside both ranges, does not
        // convert.
        if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<quint32>::max())
            return std::nullopt;
        return qint32(quint32(v));
    }
    const auto &bytes = std::get<QByteArray>(data);
    // Stricter than dwordFromBytes(): data to be written must be exactly four bytes, with no
    // padding or cutting.
    if (bytes.size() != 4)
        return std::nullopt;
    return dwordFromBytes(bytes);
}

QString toText(const RegData &data)
{
    if (const auto *i = std::get_if<qint32>(&data))
        return QString::number(*i);
    if (const auto *b = std::get_if<QByteArray>(&data))
        return QString::fromUtf8(*b);
    return std::get<QString>(data);
}

// Text becomes bare UTF-8 with no closing NUL, unlike text stored as REG_SZ.
QByteArray toBytes(const RegData &data)
{
    if (const auto *i = std::get_if<qint32>(&data))
        return bytesFromDword(*i);
    if (const auto *s = std::get_if<QString>(&data))
        return s->toUtf8();
    return std::get<QByteArray>(data);
}

// The bytes stored for data written as `type`; nullopt when the type is not
// one the program writes or the data does not convert to it.
std::optional<QByteArray> storedBytes(int type, const RegData &data)
{
    switch (type) {
    case REG_SZ:
        // The closing NUL is part of the stored data: "ab" takes three bytes, 61 62 00.
        return toText(data).toUtf8().append('\0');
    case REG_BINARY:
        return toBytes(data);
    case REG_DWORD:
        if (const auto dword = toDword(data))
            return bytesFromDword(*dword);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

Error unableToCreateKey()
{
    return Error(kRegistryError,
                 QCoreApplication::translate("tw::registry::RegistryAPI", "Unable to create the registry key"));
}

}  // namespace

// False covers a path that does not split, a missing key and a failing store; only the last leaves
// a message.
bool RegistryAPI::keyExists(Root root, const QString &path) const
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    try {
        return names && m_store.keyExists(root, *names);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
        return false;
    }
}

bool RegistryAPI::createKey(Root root, const QString &path)
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    try {
        // Success returns from inside the try; a bad path and a store failure both fall through to
        // the throw below.
        if (names)
            return m_store.createKey(root, *names);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
    }
    throw unableToCreateKey();
}

// Reports nothing to the caller: a bad path is passed over, and a store failure leaves only its
// message.
void RegistryAPI::deleteKey(Root root, const QString &path)
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    try {
        if (names)
            m_store.deleteKey(root, *names);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
    }
}

RegData RegistryAPI::readValue(Root root, const QString &path, const QString &name, int type,
                               const RegData &defaultValue) const
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    if (!names)
        return defaultValue;
    if (type != REG_SZ && type != REG_BINARY && type != REG_DWORD) {
        // Only a key that opens gets as far as looking at the type.
        if (keyExists(root, path))
            throw Error(kRegistryError,
                        QCoreApplication::translate("tw::registry::RegistryAPI", "Unsupported value type"));
        return defaultValue;
    }
    std::optional<StoredValue> stored;
    try {
        // Only the store call is inside the try; converting the bytes comes after it.
        stored = m_store.value(root, *names, name);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
        return defaultValue;
    }
    if (!stored)
        return defaultValue;
    // The type asked for decides, not the stored one: a REG_DWORD read as REG_SZ has its bytes
    // decoded as UTF-8.
    switch (type) {
    case REG_SZ:
        return textFromBytes(stored->data);
    case REG_BINARY:
        return stored->data;
    default:
        // More than a DWORD holds does not fit its buffer: the read fails.
        if (stored->data.size() > 4)
            return defaultValue;
        return dwordFromBytes(stored->data);
    }
}

void RegistryAPI::writeValue(Root root, const QString &path, const QString &name, int type, const RegData &data)
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    const auto bytes = storedBytes(type, data);
    // Data that does not convert, such as "abc" for a REG_DWORD, is dropped without a message,
    // since m_lastStoreError is for the store's failures alone.
    if (!names || !bytes)
        return;
    try {
        m_store.setValue(root, *names, name, quint32(type), *bytes);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
    }
}

void RegistryAPI::writeValueKeepingLatest(Root root, const QString &path, const QString &name, int type,
                                          const RegData &data, qsizetype keep)
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    const auto bytes = storedBytes(type, data);
    // Unlike writeValue(), this also turns down the root itself, whose list of names is empty.
    if (!names || names->isEmpty() || !bytes)
        return;
    try {
        // The order matters: the new value is set before the trimming, so it counts among the
        // `keep` latest. Both edits go to the store in one call, so no other caller's write is
        // meant to fall between them.
        m_store.apply({{StoreEdit::Kind::SetValue, root, *names, name, quint32(type), *bytes},
                       {StoreEdit::Kind::KeepLatestValues, root, *names, {}, REG_NONE, {}, keep}});
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
    }
}

void RegistryAPI::deleteValue(Root root, const QString &path, const QString &name)
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    try {
        if (names)
            m_store.deleteValue(root, *names, name);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
    }
}

std::optional<QStringList> RegistryAPI::enumSubKeys(Root root, const QString &path) const
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    if (!names)
        return std::nullopt;
    try {
        return m_store.subKeyNames(root, *names);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
        return std::nullopt;
    }
}

// A path that does not split, a store failure and a key the store does not find all give nullopt.
std::optional<RegistryAPI::KeyTree> RegistryAPI::readKeyTree(Root root, const QString &path) const
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    if (!names)
        return std::nullopt;
    std::optional<StoreKeyNode> node;
    try {
        node = m_store.tree(root, *names);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
        return std::nullopt;
    }
    if (!node)
        return std::nullopt;
    return convertedTree(*node);
}

std::optional<QList<RegValue>> RegistryAPI::enumValues(Root root, const QString &path) const
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    if (!names)
        return std::nullopt;
    std::optional<QList<StoredValue>> stored;
    try {
        stored = m_store.values(root, *names);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
        return std::nullopt;
    }
    if (!stored)
        return std::nullopt;
    // Keeps the store's order, which QueryHistory relies on when it walks the list from its end to
    // show the newest query first.
    return convertedValues(*stored);
}

void RegistryAPI::deleteKeyTree(Root root, const QString &path)
{
    m_lastStoreError.clear();
    // One transaction for the whole branch: a key that resists deletion (the
    // store cannot be written) leaves the branch as it was, and nothing can
    // make this loop.
    const auto names = splitKeyPath(path);
    try {
        if (names)
            m_store.deleteTree(root, *names);
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
    }
}

bool RegistryAPI::renameKey(Root root, const QString &path, const QString &newName)
{
    m_lastStoreError.clear();
    const auto names = splitKeyPath(path);
    // The root has no name of its own to change, so an empty list counts as not found.
    if (!names || names->isEmpty())
        return false;
    // The new name is a single key name, not a path, so the separator is refused before the store
    // is asked.
    if (newName.isEmpty() || newName.contains(u'\\'))
        throw unableToCreateKey();
    try {
        switch (m_store.renameKey(root, *names, newName)) {
        case RegistryStore::KeyRename::Renamed:
            return true;
        case RegistryStore::KeyRename::NotFound:
            return false;
        // Leaves the switch for the throw below, which a store failure reaches too; only that
        // failure sets m_lastStoreError.
        case RegistryStore::KeyRename::NameTaken:
            break;
        }
    } catch (const StoreError &e) {
        m_lastStoreError = e.message();
    }
    throw unableToCreateKey();
}

}  // namespace tw::registry
