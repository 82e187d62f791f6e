/*
 * Turns the bytes of a registry text file into an ordered list of store edits. The Parser
 * constructor decodes the bytes and cuts them into lines; run() then checks the header and hands
 * each line to readKey or readValue by its first character. A key line sets the current key, and
 * the value lines after it take their root and path from that. Edits are appended in file order. A
 * failure throws RegFileError, so the caller gets the whole list or nothing.
 */
#include "platform/registry/regencoding.h"
#include "platform/registry/regfile.h"
#include "platform/usertext.h"

#include <QStringDecoder>
#include <cctype>

namespace tw::registry {

namespace {

QString decodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xff\xfe"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xef\xbb\xbf"))
        return QString::fromUtf8(bytes.mid(3));
    // Tested before the UTF-8 attempt: 8-bit text can happen to be valid UTF-8, and the bytes C3
    // A9 must stay two characters here rather than become one.
    if (bytes.startsWith(kRegedit4Header.data()))
        return QString::fromLatin1(bytes);
    // A hand-written version 5 file without a byte order mark: UTF-8 when it
    // is valid UTF-8, otherwise 8-bit text.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() returns a proxy that does its work when converted, so the QString type matters:
    // with auto, hasError() below would be asked before any decoding.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimmedLeft(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return s.mid(i);
}

QString trimmedRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlank(s[n - 1]))
        --n;
    return s.left(n);
}

// The length limits also protect the later toUInt calls: at most 8 digits fit 32 bits, and a sign,
// a blank or a "0x" prefix does not get through.
bool isHexDigits(const QString &s, qsizetype minLength, qsizetype maxLength)
{
    if (s.size() < minLength || s.size() > maxLength)
        return false;
    // Characters beyond ASCII are replaced by 'x', which is no hex digit, so isxdigit is not
    // called with a value outside its range.
    for (const QChar c : s)
        if (!std::isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x'))
            return false;
    return true;
}

class Parser {
public:
    explicit Parser(const QByteArray &bytes)
    {
        m_lines = decodeFile(bytes).split(u'\n');
        for (QString &line : m_lines)
            if (line.endsWith(u'\r'))
                line.chop(1);
        // Splitting "a\n" gives "a" and "". Without this, a file ending in a continued hex line
        // would be reported as having an empty line there, not as ending too early. An empty file
        // is left with no lines, which readHeader reports.
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();  // what follows the last line break
    }

    ParsedRegFile run()
    {
        // Must come first: readHex needs the format found here to decode text data.
        readHeader();
        while (m_next < m_lines.size()) {
            const QString line = trimmedLeft(takeLine());
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (line.startsWith(u'['))
                readKey(trimmedRight(line));
            else if (line.startsWith(u'"') || line.startsWith(u'@'))
                readValue(line);
            else
                fail(QCoreApplication::translate("tw::registry::RegFile",
                                                 "Unexpected text \"%1\"; expected a [key] or a \"value\"=")
                         .arg(line.left(40)));
        }
        return m_result;
    }

private:
    // Reports the line taken last, so an error in continued hex data names the line where reading
    // stopped, not the one where the value began.
    [[noreturn]] void fail(const QString &message) const { throw RegFileError(m_lineNumber, message); }

    QString takeLine()
    {
        m_lineNumber = int(++m_next);
        return m_lines[m_next - 1];
    }

    // Blank lines may precede the header, but a ";" comment may not: the first line with text has
    // to match one of the two headers exactly.
    void readHeader()
    {
        while (m_next < m_lines.size()) {
            const QString line = trimmedRight(trimmedLeft(takeLine()));
            if (line.isEmpty())
                continue;
            if (line == kVersion5Header)
                m_result.format = RegFormat::Version5;
            else if (line == kRegedit4Header)
                m_result.format = RegFormat::Regedit4;
            else
                fail(QCoreApplication::translate("tw::registry::RegFile",
                                                 "Not a registry file: the first line must be \"%1\" or \"%2\"")
                         .arg(kVersion5Header, kRegedit4Header));
            return;
        }
        throw RegFileError(0, QCoreApplication::translate("tw::registry::RegFile", "Not a registry file: it is empty"));
    }

    void readKey(const QString &line)
    {
        if (!line.endsWith(u']'))
            fail(QCoreApplication::translate("tw::registry::RegFile", "The key line has no closing \"]\""));
        // Drops both brackets: "[-A\B]" has 6 characters, and the 4 from index 1 are "-A\B".
        QString inner = line.mid(1, line.size() - 2);
        const bool remove = inner.startsWith(u'-');
        if (remove)
            inner.remove(0, 1);
        const auto key = splitFullKeyPath(inner);
        if (!key)
            fail(QCoreApplication::translate("tw::registry::RegFile",
                                             "\"%1\" is not a key below one of the HKEY_ roots")
                     .arg(inner));
        if (remove && key->second.isEmpty())
            fail(QCoreApplication::translate("tw::registry::RegFile", "A root key cannot be deleted"));
        // These three members hold until the next key line and decide where readValue's edits go,
        // or whether they are dropped.
        m_key = *key;
        m_haveKey = true;
        m_keyDeleted = remove;
        StoreEdit edit;
        edit.kind = remove ? StoreEdit::Kind::DeleteTree : StoreEdit::Kind::createKey;
        edit.root = key->first;
        edit.path = key->second;
        // A bare root is accepted as a section but yields no edit. For other keys the edit is
        // added at once, so a section without values still creates its key.
        if (!edit.path.isEmpty())
            m_result.edits.append(edit);
    }

    // Reads "..." starting at pos (on the opening quote); pos ends after the
    // closing quote.
    QString readQuoted(const QString &line, qsizetype &pos) const
    {
        QString out;
        for (qsizetype i = pos + 1; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'"') {
                pos = i + 1;
                return out;
            }
            // An escaped quote is consumed here and so does not end the text. Unknown escapes keep
            // their backslash: "C:\temp" stays as it is, while "C:\new" gets a line break. A
            // backslash at the very end of the line is kept, and the missing quote then fails
            // below.
            if (c == u'\\' && i + 1 < line.size()) {
                const QChar e = line[++i];
                if (e == u'\\' || e == u'"')
                    out += e;
                else if (e == u'n')
                    out += u'\n';
                else if (e == u'r')
                    out += u'\r';
                else
                    out += c, out += e;  // not an escape: kept as written
                continue;
            }
            out += c;
        }
        fail(QCoreApplication::translate("tw::registry::RegFile", "The quoted text has no closing quote"));
    }

    void readValue(const QString &line)
    {
        if (!m_haveKey)
            fail(QCoreApplication::translate("tw::registry::RegFile", "A value before the first [key]"));
        StoreEdit edit;
        qsizetype pos = 0;
        if (line.startsWith(u'@'))
            pos = 1;  // the key's default value, named ""
        else
            edit.name = readQuoted(line, pos);
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] != u'=')
            fail(QCoreApplication::translate("tw::registry::RegFile", "Expected \"=\" after the value name"));
        ++pos;
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        QString data = trimmedRight(line.mid(pos));

        if (data == u"-") {
            edit.kind = StoreEdit::Kind::deleteValue;
        } else if (data.startsWith(u'"')) {
            qsizetype end = 0;
            const QString text = readQuoted(data, end);
            // The data has lost its trailing blanks, so the closing quote must be its last
            // character; even a ";" comment after it is refused.
            if (end != data.size())
                fail(QCoreApplication::translate("tw::registry::RegFile", "Unexpected text after the quoted value"));
            edit.kind = StoreEdit::Kind::SetValue;
            edit.type = REG_SZ;
            // Strings are stored as UTF-8 with a closing NUL, the form the writer's fitsQuotedForm
            // looks for.
            edit.data = text.toUtf8().append('\0');
        } else if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
            const QString digits = data.mid(6);
            if (!isHexDigits(digits, 1, 8))
                fail(QCoreApplication::translate("tw::registry::RegFile", "A dword must be 1 to 8 hexadecimal digits"));
            const quint32 v = digits.toUInt(nullptr, 16);
            edit.kind = StoreEdit::Kind::SetValue;
            edit.type = REG_DWORD;
            edit.data = QByteArray(4, '\0');
            // Lowest byte first: dword:00000102 is stored as 02 01 00 00.
            for (int i = 0; i < 4; ++i)
                edit.data[i] = char((v >> (8 * i)) & 0xff);
        } else if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
            readHex(data, edit);
        } else {
            fail(QCoreApplication::translate("tw::registry::RegFile", "Unrecognised value data \"%1\"")
                     .arg(data.left(40)));
        }

        // Checked after the data is parsed, so that readHex has consumed any continuation lines,
        // which run() would otherwise meet as unexpected text. Malformed values therefore fail
        // even below a deleted key.
        if (m_keyDeleted)
            return;  // values below a deleted key are ignored
        if (m_key.second.isEmpty())
            fail(QCoreApplication::translate("tw::registry::RegFile", "Values cannot be stored in a root key"));
        edit.root = m_key.first;
        edit.path = m_key.second;
        m_result.edits.append(edit);
    }

    void readHex(QString data, StoreEdit &edit)
    {
        const qsizetype colon = data.indexOf(u':');
        const QString kind = data.left(colon).toLower();
        quint32 type = REG_BINARY;
        if (colon < 0)
            fail(QCoreApplication::translate("tw::registry::RegFile", "Expected \":\" after hex"));
        if (kind != u"hex") {
            // For "hex(2)", 6 characters long, this takes 1 character from index 4: "2". For
            // shorter or odd kinds the result is meaningless, and the test below rejects them.
            const QString number = kind.mid(4, kind.size() - 5);
            if (!kind.startsWith(u"hex(") || !kind.endsWith(u')') || !isHexDigits(number, 1, 8))
                fail(QCoreApplication::translate("tw::registry::RegFile", "Malformed data type \"%1\"")
                         .arg(data.left(colon)));
            type = number.toUInt(nullptr, 16);
        }
        data = data.mid(colon + 1);
        // Long data continues on the next line after a trailing backslash.
        while (data.endsWith(u'\\')) {
            data.chop(1);
            QString next;
            // Comment lines between two pieces of hex data are skipped; a blank line is an error.
            do {
                if (m_next >= m_lines.size())
                    fail(QCoreApplication::translate("tw::registry::RegFile", "The file ends inside hex data"));
                next = trimmedLeft(takeLine());
            } while (next.startsWith(u';'));
            if (next.trimmed().isEmpty())
                fail(QCoreApplication::translate("tw::registry::RegFile", "Hex data continued by an empty line"));
            // Blanks after the backslash have to go, or the loop would not see that the data
            // continues.
            data += trimmedRight(next);
        }
        QByteArray bytes;
        const QStringList parts = data.split(u',');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString part = parts[i].trimmed();
            // So "01,02," gives two bytes and "hex:" gives none, but the gap in "01,,02" is an
            // error.
            if (part.isEmpty() && i == parts.size() - 1)
                break;  // nothing after the last comma, or no data at all
            if (!isHexDigits(part, 1, 2))
                fail(QCoreApplication::translate("tw::registry::RegFile", "\"%1\" is not a hexadecimal byte")
                         .arg(part.left(20)));
            bytes.append(char(part.toUInt(nullptr, 16)));
        }
        // Text in the file is encoded as the header's format demands, so it is converted to the
        // store's form; other types keep their bytes unchanged.
        if (isTextType(type)) {
            const auto text = fileBytesToStoreText(bytes, m_result.format);
            if (!text)
                fail(QCoreApplication::translate("tw::registry::RegFile",
                                                 "Text data in UTF-16 must have an even number of bytes"));
            bytes = *text;
        }
        edit.kind = StoreEdit::Kind::SetValue;
        edit.type = type;
        edit.data = bytes;
    }

    QStringList m_lines;
    qsizetype m_next = 0;
    int m_lineNumber = 0;
    ParsedRegFile m_result;
    // The initial root is a placeholder: readValue refuses to run until m_haveKey is set.
    std::pair<Root, QStringList> m_key{Root::LocalMachine, {}};
    bool m_haveKey = false;
    bool m_keyDeleted = false;
};

}  // namespace

ParsedRegFile parseRegFile(const QByteArray &bytes)
{
    return Parser(bytes).run();
}

}  // namespace tw::registry
