// .reg files: whatever parses, written back and parsed again, gives the same
// keys, value names, types and data, in both file formats the parser read.

#include "fuzzcheck.h"

#include "platform/registry/regencoding.h"
#include "platform/registry/regfile.h"

#include <algorithm>

#include <map>

using namespace tw::registry;
using tw::fuzz::shown;

namespace {

// The registry the edits describe, kept in memory the way the store keeps it:
// names found without regard to case, spelt as first created; values in the
// order first written, an overwrite keeping its place.
struct Key {
    QString name;
    QList<StoredValue> values;
    std::map<QString, Key> children;  // by folded name

    // Memberwise and recursive: names compare with their case, values in their order, and children
    // together with their folded map keys. A value that moved or a key respelt in the round trip
    // therefore counts as a change.
    bool operator==(const Key &) const = default;
};

using Registry = std::map<quint32, Key>;

// Walks down one folded name at a time and gives null at the first missing key. An empty path
// gives the root key itself. Indexing the map adds an empty entry for a root not seen before,
// which checkRoundTrip later drops.
Key *find(Registry &registry, Root root, const QStringList &path)
{
    Key *key = &registry[quint32(root)];
    for (const QString &name : path) {
        const auto it = key->children.find(foldKeyName(name));
        if (it == key->children.end())
            return nullptr;
        key = &it->second;
    }
    return key;
}

// Like find, but creates what is missing on the way. After "Soft\App", the path "SOFT\app" reaches
// the same two keys and leaves their spelling alone.
Key &ensure(Registry &registry, Root root, const QStringList &path)
{
    Key *key = &registry[quint32(root)];
    for (const QString &name : path) {
        Key &child = key->children[foldKeyName(name)];
        // An empty name means the line above has just created the child; an existing key keeps its
        // first spelling.
        if (child.name.isEmpty())
            child.name = name;
        key = &child;
    }
    return *key;
}

void applyEdits(Registry &registry, const QList<StoreEdit> &edits)
{
    for (const StoreEdit &e : edits) {
        switch (e.kind) {
        case StoreEdit::Kind::createKey:
            ensure(registry, e.root, e.path);
            break;
        case StoreEdit::Kind::DeleteTree:
            FUZZ_CHECK(!e.path.isEmpty(), "a root key deleted");
            // For a path of one name the parent path is empty, so find gives the root key. A
            // missing parent or child leaves nothing to delete; erasing the child takes its whole
            // subtree along.
            if (Key *parent = find(registry, e.root, e.path.mid(0, e.path.size() - 1)))
                parent->children.erase(foldKeyName(e.path.last()));
            break;
        case StoreEdit::Kind::SetValue: {
            FUZZ_CHECK(!e.path.isEmpty(), "a value stored in a root key");
            Key &key = ensure(registry, e.root, e.path);
            const QString folded = foldKeyName(e.name);
            // A linear search keeps the list in writing order. Writing A=1, B=2, then a=3 leaves
            // A=3, B=2: the first spelling and place stay, type and data are replaced.
            auto it = std::find_if(key.values.begin(), key.values.end(),
                                   [&](const StoredValue &v) { return foldKeyName(v.name) == folded; });
            if (it == key.values.end())
                key.values.append({e.name, e.type, e.data});
            else
                it->type = e.type, it->data = e.data;
            break;
        }
        case StoreEdit::Kind::deleteValue:
            // Uses find rather than ensure, so that deleting a value from a missing key does not
            // create that key.
            if (Key *key = find(registry, e.root, e.path); key && !e.path.isEmpty()) {
                const QString folded = foldKeyName(e.name);
                key->values.removeIf([&](const StoredValue &v) { return foldKeyName(v.name) == folded; });
            }
            break;
        case StoreEdit::Kind::KeepLatestValues:
            FUZZ_CHECK(false, "the parser produced a KeepLatestValues edit");
        }
    }
}

// Copies the subtree into the form writeRegFile takes. Children come out in folded-name order, not
// creation order; the comparison is unaffected, as both sides keep them in a map.
StoreKeyNode toNode(const Key &key)
{
    StoreKeyNode node{key.name, key.values, {}};
    for (const auto &[folded, child] : key.children)
        node.children.push_back(toNode(child));
    return node;
}

// Lists values before child keys, indenting each level by two more spaces. The key's own name is
// left to the caller, since a root has none.
QString describe(const Key &key, const QString &indent = {})
{
    QString out;
    for (const StoredValue &v : key.values)
        out += indent + u"  \""_qs + shown(v.name) + u"\" type "_qs + QString::number(v.type) + u" data "_qs
               + QString::fromLatin1(v.data.toHex()) + u'\n';
    for (const auto &[folded, child] : key.children)
        out += indent + u'[' + shown(child.name) + u"]\n"_qs + describe(child, indent + u"  "_qs);
    return out;
}

void checkRoundTrip(const Registry &registry, RegFormat format)
{
    Registry reread;
    for (const auto &[root, key] : registry) {
        // Each root is written as a file of its own, but all are read into the one registry, so
        // keys that land under a wrong root show up in the comparison.
        const QByteArray written = writeRegFile(toNode(key), Root(root), {}, format);
        try {
            const ParsedRegFile parsed = parseRegFile(written);
            FUZZ_CHECK(parsed.format == format, "the written file reads as the other format");
            applyEdits(reread, parsed.edits);
        } catch (const RegFileError &e) {
            FUZZ_CHECK(false, u"the written file does not parse: "_qs + e.message() + u"\n"_qs + shown(written));
        }
    }
    // Roots without keys write nothing, and read back nothing.
    std::erase_if(reread, [](const auto &entry) { return entry.second.children.empty(); });
    // Compares a copy, because the caller's registry is used again for the second format. Dropping
    // roots without keys loses no values, as applyEdits refuses values directly in a root.
    Registry expected = registry;
    std::erase_if(expected, [](const auto &entry) { return entry.second.children.empty(); });
    for (const auto &[root, key] : expected) {
        const auto it = reread.find(root);
        FUZZ_CHECK(it != reread.end() && it->second == key,
                   u"written and read back, root "_qs + QString::number(root, 16) + u" changed from\n"_qs
                       + describe(key) + u"to\n"_qs + (it == reread.end() ? QString() : describe(it->second)));
    }
    // The loop above visits expected roots only; an extra root in the reread registry shows up
    // just in the count.
    FUZZ_CHECK(reread.size() == expected.size(), "a root gained keys on the way");
}

bool isLatin1(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

// Whether an 8-bit file can carry every name and text of the key.
bool fitsLatin1(const Key &key)
{
    if (!isLatin1(key.name))
        return false;
    // Only text types have their data decoded. Bytes that are not valid UTF-8 decode to U+FFFD,
    // which is above 0xff, so such a value also rules out the 8-bit format.
    for (const StoredValue &v : key.values)
        if (!isLatin1(v.name) || (isTextType(v.type) && !isLatin1(QString::fromUtf8(v.data))))
            return false;
    return std::all_of(key.children.cbegin(), key.children.cend(),
                       [](const auto &entry) { return fitsLatin1(entry.second); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ParsedRegFile parsed;
    // RegFileError is an accepted answer to bad input; an exception of another type is not caught
    // here and ends the run.
    try {
        parsed = parseRegFile(bytes);
    } catch (const RegFileError &e) {
        FUZZ_CHECK(!e.message().isEmpty(), "a parse error without a message");
        return 0;
    }
    Registry registry;
    applyEdits(registry, parsed.edits);
    // Version 5 files are UTF-16 and carry any text; REGEDIT4 files are
    // 8-bit and carry Latin-1 text only.
    checkRoundTrip(registry, RegFormat::Version5);
    if (std::all_of(registry.cbegin(), registry.cend(), [](const auto &entry) { return fitsLatin1(entry.second); }))
        checkRoundTrip(registry, RegFormat::Regedit4);
    return 0;
}
