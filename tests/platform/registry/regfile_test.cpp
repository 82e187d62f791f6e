/*
 * Checks how .reg files are parsed, imported into a store and written out again. The parse tests
 * hand parseRegFile bytes built by regedit4 or version5 and look at the resulting edits, or at the
 * line number of the RegFileError. The import and export tests work on a TempStore and compare its
 * tree, key names and values, or the generated text, with what is expected. The round-trip and
 * sample tests join both directions: what was imported must export to the same bytes.
 */
#include "platform/registry/regfile.h"
#include "platform/registry/regtestsupport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <set>

namespace tw::registry::test {
namespace {

const Root LM = Root::LocalMachine;
const QString kHeader5 = u"Windows Registry Editor Version 5.00\r\n"_qs;

// REGEDIT4 files are built with one byte per character, here Latin-1, where ü is the single byte
// fc. A body must keep to Latin-1 or its characters are lost in the conversion.
QByteArray regedit4(const QString &body)
{
    return (u"REGEDIT4\r\n"_qs + body).toLatin1();
}

// Version 5 files are UTF-16, and utf16File puts the byte order mark ahead of the header.
QByteArray version5(const QString &body)
{
    return utf16File(kHeader5 + body);
}

// For a file with one key and one value line: the key gives edit 0 and the value edit 1. With a
// wrong count the test fails, but value(1) still returns a default edit instead of reading out of
// range.
StoreEdit onlyValueEdit(const QByteArray &file)
{
    const ParsedRegFile parsed = parseRegFile(file);
    EXPECT_EQ(parsed.edits.size(), 2);
    return parsed.edits.value(1);
}

// A value line and the edit it must produce. regedit4 picks the kind of file the line is put in,
// while data is in the store's form either way: text is UTF-8 with its terminating NUL.
struct ValueCase {
    const char *line;
    bool regedit4;
    StoreEdit::Kind kind;
    QString name;
    quint32 type;
    QByteArray data;
};

TEST(RegFileParse, ValueForms)
{
    const QByteArray a("\x01\x02\xff", 3);
    // Text in hex form is converted too: hex(2):25,00,fc,00,00,00 is UTF-16 for %, ü and NUL,
    // while REGEDIT4 spells the same text 25,fc,00, and both must give the same UTF-8 bytes. The
    // number in the parentheses is hexadecimal, so hex(100) means type 0x100.
    const ValueCase cases[] = {
        {R"("Path"="C:\\Zorva\\\"Data\"")", false, StoreEdit::Kind::SetValue, u"Path"_qs, REG_SZ,
         text(R"(C:\Zorva\"Data")")},
        {R"(@="default")", false, StoreEdit::Kind::SetValue, u""_qs, REG_SZ, text("default")},
        {R"("Two\nLines"="a\nb")", false, StoreEdit::Kind::SetValue, u"Two\nLines"_qs, REG_SZ, text("a\nb")},
        {R"("Empty"="")", false, StoreEdit::Kind::SetValue, u"Empty"_qs, REG_SZ, text("")},
        {R"("Site"="Mühlheim")", false, StoreEdit::Kind::SetValue, u"Site"_qs, REG_SZ, text("Mühlheim")},
        {R"("Site"="Mühlheim")", true, StoreEdit::Kind::SetValue, u"Site"_qs, REG_SZ, text("Mühlheim")},
        {R"("N" = dword:0000002a)", false, StoreEdit::Kind::SetValue, u"N"_qs, REG_DWORD, dwordBytes(42)},
        {R"("N"=DWORD:FFFFFFFF)", false, StoreEdit::Kind::SetValue, u"N"_qs, REG_DWORD, dwordBytes(0xffffffff)},
        {R"("N"=dword:7)", false, StoreEdit::Kind::SetValue, u"N"_qs, REG_DWORD, dwordBytes(7)},
        {R"("B"=hex:01,02,ff)", false, StoreEdit::Kind::SetValue, u"B"_qs, REG_BINARY, a},
        {R"("B"=hex:)", false, StoreEdit::Kind::SetValue, u"B"_qs, REG_BINARY, QByteArray()},
        {"\"B\"=hex:01,\\\r\n  02,\\\r\n  ff", false, StoreEdit::Kind::SetValue, u"B"_qs, REG_BINARY, QByteArray()},
        {R"("E"=hex(2):25,00,fc,00,00,00)", false, StoreEdit::Kind::SetValue, u"E"_qs, REG_EXPAND_SZ, text("%ü")},
        {R"("E"=hex(2):25,fc,00)", true, StoreEdit::Kind::SetValue, u"E"_qs, REG_EXPAND_SZ, text("%ü")},
        {R"("M"=hex(7):41,00,00,00,42,00,00,00,00,00)", false, StoreEdit::Kind::SetValue, u"M"_qs,
         REG_MULTI_SZ, QByteArray("A\0B\0\0", 5)},
        {R"("Q"=hex(b):01,00,00,00,00,00,00,80)", false, StoreEdit::Kind::SetValue, u"Q"_qs, REG_QWORD,
         QByteArray("\x01\0\0\0\0\0\0\x80", 8)},
        {R"("X"=hex(100):0a)", false, StoreEdit::Kind::SetValue, u"X"_qs, 0x100, QByteArray("\n")},
        {R"("Gone"=-)", false, StoreEdit::Kind::deleteValue, u"Gone"_qs, REG_NONE, QByteArray()},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.line);
        // The value needs a key line before it, since a value without a key is refused.
        const QString body = u"\r\n[HKEY_LOCAL_MACHINE\\K]\r\n"_qs + QString::fromUtf8(c.line) + u"\r\n"_qs;
        const StoreEdit e = onlyValueEdit(c.regedit4 ? regedit4(body) : version5(body));
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.root, LM);
        EXPECT_EQ(e.path, QStringList{u"K"_qs});
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.type, c.type);
        // The row with a line break in it is the hex value continued over three lines. Its data
        // column is left empty, and the joined bytes 01 02 ff are compared with a instead.
        if (QByteArray(c.line).contains("\r\n"))
            EXPECT_EQ(e.data, a) << "continued hex data";
        else
            EXPECT_EQ(e.data, c.data);
    }
}

// Three key lines must give exactly three edits: the value below the deleted key yields none. HKLM
// is accepted as a short root name, a trailing backslash adds no empty path element, and only the
// last bracket on the line closes the key, so "Key ] with" keeps its inner one.
TEST(RegFileParse, KeysAndDeletions)
{
    const ParsedRegFile parsed = parseRegFile(regedit4(
        u"; a comment\r\n\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Old]\r\n\"Ignored\"=\"x\"\r\n"
        "[HKLM\\SOFTWARE\\Nimbrel\\]\r\n[HKEY_CURRENT_USER\\Software\\Key ] with]\r\n"_qs));
    EXPECT_EQ(parsed.format, RegFormat::Regedit4);
    ASSERT_EQ(parsed.edits.size(), 3);
    EXPECT_EQ(parsed.edits[0].kind, StoreEdit::Kind::DeleteTree);
    EXPECT_EQ(parsed.edits[0].path, (QStringList{u"SOFTWARE"_qs, u"Old"_qs}));
    EXPECT_EQ(parsed.edits[1].kind, StoreEdit::Kind::createKey);
    EXPECT_EQ(parsed.edits[1].path, (QStringList{u"SOFTWARE"_qs, u"Nimbrel"_qs}));
    EXPECT_EQ(parsed.edits[2].root, Root::CurrentUser);
    EXPECT_EQ(parsed.edits[2].path, (QStringList{u"Software"_qs, u"Key ] with"_qs}));
}

TEST(RegFileParse, MalformedFilesAreRefusedWithTheirLineNumber)
{
    const struct {
        const char *file;
        int line;
    } cases[] = {
        {"REGEDIT5\r\n", 1},
        {"\r\n; comment first\r\n", 2},
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\K\r\n", 3},
        {"REGEDIT4\r\n[HKEY_NOWHERE\\K]\r\n", 2},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A\\\\B]\r\n", 2},
        {"REGEDIT4\r\n[-HKEY_LOCAL_MACHINE]\r\n", 2},
        {"REGEDIT4\r\n\"v\"=\"x\"\r\n", 2},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE]\r\n\"v\"=\"x\"\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=dword:123456789\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=dword:12x\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=\"open\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=\"x\" trailing\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\" \"x\"\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=str:x\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=hex:01,zz\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=hex:01,,02\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=hex(x):01\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=hex:01,\\\r\n  02,\\\r\n", 4},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=hex:01,\\\r\n  0g\r\n", 4},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\nstray text\r\n", 3},
        {"REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=hex:01,\\\r\n\r\n  02\r\n", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        try {
            // The line number has to be read from the exception, so the test catches it by hand;
            // getting past this call means the malformed file was taken.
            parseRegFile(QByteArray(c.file));
            ADD_FAILURE() << "accepted";
        } catch (const RegFileError &e) {
            EXPECT_EQ(e.line(), c.line) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(u"Line "_qs + QString::number(c.line) + u": "_qs));
        }
    }
    // UTF-16 text data cannot have an odd number of bytes.
    try {
        parseRegFile(version5(u"\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=hex(2):41,00,42\r\n"_qs));
        ADD_FAILURE() << "accepted";
    } catch (const RegFileError &e) {
        EXPECT_EQ(e.line(), 4);
    }
    // With no header there is no format to go by, so an empty file is an error and not a file with
    // zero edits.
    EXPECT_THROW(parseRegFile(QByteArray()), RegFileError);
}

// The bad hex digit comes last, after a deletion and a new key that are valid by themselves. If
// edits reached the store before the whole file was accepted, Nimbrel would be gone by then and
// the tree would differ.
TEST(RegFileImport, MalformedFileChangesNothing)
{
    TempStore t;
    t.store.createKey(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs});
    t.store.setValue(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs}, u"Version Number"_qs, REG_DWORD, dwordBytes(0x40000));
    const auto before = t.store.tree(LM, {});
    const QString file = t.dir.filePath(u"bad.reg"_qs);
    writeFile(file, version5(u"\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel]\r\n\r\n[HKEY_LOCAL_MACHINE\\New]\r\n"
                             "\"a\"=dword:1\r\n\"b\"=hex:0q\r\n"_qs));
    try {
        importRegFile(t.store, file);
        ADD_FAILURE() << "accepted";
    } catch (const RegFileError &e) {
        EXPECT_EQ(e.line(), 7);
    }
    EXPECT_EQ(t.store.tree(LM, {}), before);
}

// Old is deleted at the top of the file and named again at the bottom, so it must exist afterwards
// but without its subkey Deep. Applied the other way round, the deletion would win and the key
// would be missing.
TEST(RegFileImport, DeletionsApplyInFileOrder)
{
    TempStore t;
    t.store.createKey(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Old"_qs, u"Deep"_qs});
    t.store.createKey(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Kept"_qs});
    t.store.setValue(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Kept"_qs}, u"a"_qs, REG_SZ, text("1"));
    t.store.setValue(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Kept"_qs}, u"b"_qs, REG_SZ, text("2"));
    const QString file = t.dir.filePath(u"edit.reg"_qs);
    writeFile(file, version5(u"\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel\\Old]\r\n"
                             "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel\\Kept]\r\n\"a\"=-\r\n\"c\"=\"3\"\r\n"
                             "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel\\Old]\r\n"_qs));
    importRegFile(t.store, file);
    // An empty list means that the key exists without subkeys; a missing key would give nullopt.
    EXPECT_EQ(t.store.subKeyNames(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Old"_qs}), QStringList());
    EXPECT_EQ(t.store.values(LM, {u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Kept"_qs}),
              (QList<StoredValue>{{u"b"_qs, REG_SZ, text("2")}, {u"c"_qs, REG_SZ, text("3")}}));
}

// zeta is created before Alpha Key, and the default value is written second, so the expected text
// tells the two orders apart: subkeys are sorted by name without regard to case, values stay in
// the order written.
TEST(RegFileExport, Version5Layout)
{
    TempStore t;
    const QStringList base{u"SOFTWARE"_qs, u"Nimbrel"_qs};
    t.store.createKey(LM, base + QStringList{u"zeta"_qs});
    t.store.createKey(LM, base + QStringList{u"Alpha Key"_qs});
    t.store.setValue(LM, base, u"Version Number"_qs, REG_DWORD, dwordBytes(0x00040000));
    t.store.setValue(LM, base, u""_qs, REG_SZ, text("Zorva"));
    t.store.setValue(LM, base, u"Path \"q\""_qs, REG_SZ, text("C:\\Zorva"));
    t.store.setValue(LM, base + QStringList{u"zeta"_qs}, u"E"_qs, REG_EXPAND_SZ, text("%ü"));
    // A quoted string stands for text plus its NUL, so data without the NUL cannot take that form.
    // It must appear as hex(1), six characters in twelve bytes with no 00,00 at the end.
    t.store.setValue(LM, base + QStringList{u"zeta"_qs}, u"Odd"_qs, REG_SZ, QByteArray("no NUL"));

    const auto tree = t.store.tree(LM, base);
    ASSERT_TRUE(tree);
    const QString expected = kHeader5
                             + u"\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel]\r\n"
                               "\"Version Number\"=dword:00040000\r\n"
                               "@=\"Zorva\"\r\n"
                               "\"Path \\\"q\\\"\"=\"C:\\\\Zorva\"\r\n"
                               "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel\\Alpha Key]\r\n"
                               "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel\\zeta]\r\n"
                               "\"E\"=hex(2):25,00,fc,00,00,00\r\n"
                               "\"Odd\"=hex(1):6e,00,6f,00,20,00,4e,00,55,00,4c,00\r\n"
                               "\r\n"_qs;
    EXPECT_EQ(fromUtf16File(writeRegFile(*tree, LM, base, RegFormat::Version5)), expected);
}

TEST(RegFileExport, LongHexDataWrapsLikeTheStandardExporter)
{
    TempStore t;
    QByteArray big;
    for (int i = 0; i < 300; ++i)
        big.append(char(i * 7));
    t.store.createKey(LM, {u"K"_qs});
    t.store.setValue(LM, {u"K"_qs}, u"Prompt Cache Index"_qs, REG_BINARY, big);
    // Within this test the local name hides the text() helper.
    const QString text = fromUtf16File(writeRegFile(*t.store.tree(LM, {u"K"_qs}), LM, {u"K"_qs},
                                                    RegFormat::Version5));
    const QStringList lines = text.split(u"\r\n"_qs);
    const qsizetype first = lines.indexOf(QRegularExpression(u"^\"Prompt Cache Index\"=hex:.*"_qs));
    ASSERT_GE(first, 0);
    qsizetype i = first;
    // A line that ends in a comma and a backslash is continued on the next, so the loop stops at
    // the last line of the value, which is not held to the length limits.
    for (; lines[i].endsWith(u",\\"_qs); ++i) {
        EXPECT_LE(lines[i].size(), 78) << lines[i].toStdString();
        // A continuation line with 25 bytes has 2 spaces, 75 characters of data and the backslash,
        // 78 in all. The first line spends 25 characters on the name and "=hex:", so 16 or 17
        // bytes bring it to 74 or 77.
        EXPECT_GE(lines[i].size(), 74) << lines[i].toStdString();
        EXPECT_TRUE(i == first || (lines[i].startsWith(u"  "_qs) && !lines[i].startsWith(u"   "_qs)));
    }
    EXPECT_EQ(i - first + 1, 13) << "300 bytes: a first line and 25 bytes on each line after it";
    // The parser must join the wrapped lines into the same 300 bytes.
    EXPECT_EQ(onlyValueEdit(writeRegFile(*t.store.tree(LM, {u"K"_qs}), LM, {u"K"_qs}, RegFormat::Version5)).data,
              big);
}

// A store with every kind of value: export, import into a fresh store,
// export again; both stores and both files must agree.
void expectRoundTrip(RegFormat format, const QString &siteName)
{
    TempStore a;
    const QStringList base{u"SOFTWARE"_qs, u"Nimbrel"_qs};
    QByteArray big(5000, '\0');
    // 31 is odd, so each run of 256 bytes takes on every byte value once.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31 + 7);
    // Several entries do not fit their type's usual form: text without even a NUL, text with a NUL
    // in the middle, a REG_DWORD of two bytes. They must come back with exactly these bytes, not
    // tidied up.
    QList<StoredValue> values{
        {u"Version Number"_qs, REG_DWORD, dwordBytes(0x00040000)},
        {u""_qs, REG_SZ, text("default")},
        {u"Site \"Name\"\\"_qs, REG_SZ, siteName.toUtf8().append('\0')},
        {u"Multi\nLine"_qs, REG_SZ, text("a\r\nb")},
        {u"Empty Text"_qs, REG_SZ, QByteArray()},
        {u"Embedded NUL"_qs, REG_SZ, QByteArray("a\0b\0", 4)},
        {u"Short DWORD"_qs, REG_DWORD, QByteArray("\x01\x02", 2)},
        {u"Log Path"_qs, REG_EXPAND_SZ, siteName.toUtf8().prepend("%ProgramFiles%\\").append('\0')},
        {u"Codecs"_qs, REG_MULTI_SZ, QByteArray("PCMU\0PCMA\0\0", 11)},
        {u"Last USN"_qs, REG_QWORD, QByteArray("\x10\x32\x54\x76\x98\xba\xdc\xfe", 8)},
        {u"None"_qs, REG_NONE, QByteArray()},
        {u"Custom"_qs, 0x12345, QByteArray("\x00\xff", 2)},
        {u"Big"_qs, REG_BINARY, big},
    };
    // A text that starts with U+FEFF keeps it: it is a character of the
    // value, not a byte order mark (REGEDIT4 files cannot hold it).
    if (format == RegFormat::Version5)
        values.append({u"Leading BOM"_qs, REG_SZ, text("\xef\xbb\xbf" "002")});
    // Pellmar gets neither values nor subkeys, so an empty key has to survive the trip as well.
    a.store.createKey(LM, base + QStringList{u"Zorva"_qs, u"Directory Connector"_qs});
    a.store.createKey(LM, base + QStringList{u"Pellmar"_qs});
    for (const StoredValue &v : values) {
        a.store.setValue(LM, base, v.name, v.type, v.data);
        a.store.setValue(LM, base + QStringList{u"Zorva"_qs, u"Directory Connector"_qs}, v.name, v.type, v.data);
    }
    const QString first = a.dir.filePath(u"first.reg"_qs);
    exportRegFile(a.store, first, LM, base, format);

    TempStore b;
    importRegFile(b.store, first);
    // Compared from the root, so a stray key outside the exported branch would show too.
    EXPECT_EQ(b.store.tree(LM, {}), a.store.tree(LM, {}));
    const QString second = b.dir.filePath(u"second.reg"_qs);
    exportRegFile(b.store, second, LM, base, format);
    // Equal bytes also pin the order of keys and values and the choice of form for each value.
    EXPECT_EQ(readFile(second), readFile(first));
}

// The dash and the ł lie outside Latin-1, which UTF-16 files can hold.
TEST(RegFileRoundTrip, Version5) { expectRoundTrip(RegFormat::Version5, u"Zentrale Mühlheim – Błonie"_qs); }

// The name keeps to ü here, a character that a single byte can hold.
TEST(RegFileRoundTrip, Regedit4) { expectRoundTrip(RegFormat::Regedit4, u"Zentrale Mühlheim"_qs); }

// The export must fail without leaving a file behind, not even an empty one.
TEST(RegFileExport, MissingKeyIsAnError)
{
    TempStore t;
    EXPECT_THROW(exportRegFile(t.store, t.dir.filePath(u"x.reg"_qs), LM, {u"Nothing"_qs}, RegFormat::Version5),
                 RegFileError);
    EXPECT_FALSE(QFileInfo::exists(t.dir.filePath(u"x.reg"_qs)));
}

// Guards the sample file itself: it must keep the variety that makes it useful, and it must export
// to the very bytes it was read from. Anyone who edits it has to keep to the exporter's layout,
// down to order and line wrapping.
TEST(SampleRegistry, HoldsTheProductKeys)
{
    TempStore t;
    // TW_SAMPLE_DIR must be defined as a string literal, since it is joined to the file name at
    // compile time.
    const QString sample = QStringLiteral(TW_SAMPLE_DIR "/zorva.reg");
    const QByteArray bytes = readFile(sample);
    // The sample has to be UTF-16 with its byte order mark, or the comparison with a Version 5
    // export at the end could not hold.
    ASSERT_TRUE(bytes.startsWith("\xff\xfe")) << sample.toStdString();
    importRegFile(t.store, sample);

    const QStringList nimbrel{u"SOFTWARE"_qs, u"Nimbrel"_qs};
    EXPECT_EQ(t.store.value(LM, nimbrel, u"Version Number"_qs)->data, dwordBytes(0x00040000));
    EXPECT_EQ(t.store.value(LM, nimbrel, u"Build Number"_qs)->data, dwordBytes(0x00030078));

    std::set<quint32> types;
    bool bigBinary = false, nonAscii = false, spacedKey = false;
    // A std::function, because the lambda calls itself by name for the child keys. The flags and
    // the type set are captured by reference and gather over the whole tree.
    std::function<void(const StoreKeyNode &)> visit = [&](const StoreKeyNode &k) {
        spacedKey |= k.name.contains(u' ');
        for (const StoredValue &v : k.values) {
            types.insert(v.type);
            bigBinary |= v.type == REG_BINARY && v.data.size() > 4096;
            // The terminating NUL lies within the excluded range, so it does not count as a
            // non-ASCII character.
            nonAscii |= v.type == REG_SZ && QString::fromUtf8(v.data).contains(QRegularExpression(u"[^\\x00-\\x7f]"_qs));
        }
        for (const StoreKeyNode &c : k.children)
            visit(c);
    };
    visit(*t.store.tree(LM, nimbrel));
    EXPECT_TRUE(bigBinary);
    EXPECT_TRUE(nonAscii);
    EXPECT_TRUE(spacedKey);
    for (quint32 type : {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ})
        EXPECT_TRUE(types.count(type)) << type;

    // The sample is in the exporter's own layout.
    EXPECT_EQ(writeRegFile(*t.store.tree(LM, nimbrel), LM, nimbrel, RegFormat::Version5), bytes);
}

}  // namespace
}  // namespace tw::registry::test
