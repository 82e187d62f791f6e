/*
 * Reads the editor's language file into a SqlLanguage. load() fetches the bytes and parse() feeds
 * them to a Parser line by line. The Parser remembers the language name and the groups seen so
 * far, so the order of lines matters: name first, then group headers, each followed by its words.
 * Any complaint is thrown as an Error, so a caller gets either a complete language or none. What
 * can only be judged at the end, a missing name or a missing run-time group, is checked after the
 * last line.
 */
#include "query/sqllanguage.h"

#include "platform/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace tw {

namespace {

// Letters and digits are Unicode ones, so accented letters pass. Empty text is refused, which
// callers use to reject a missing name.
bool isWord(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    }
    return true;
}

// Ignores case as group() does, so "[Tables]" counts as the run-time group too.
bool isRunTimeGroup(const QString &name)
{
    return name.compare(SqlLanguage::TablesGroup, Qt::CaseInsensitive) == 0
           || name.compare(SqlLanguage::ColumnsGroup, Qt::CaseInsensitive) == 0;
}

// Reads the file line by line; every complaint names the line it is about.
class Parser {
public:
    explicit Parser(const QString &file) : m_file(file) {}

    // Numbers start at 1 and must be set before line() is called, since fail() quotes the latest
    // one.
    void setLine(int number) { m_line = number; }

    void line(const QString &text)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            return;
        // Tested before the "=" below, because a header such as "[keywords] color=#0000FF"
        // contains one as well and would be taken for a setting.
        if (trimmed.startsWith(u'['))
            return groupHeader(trimmed);
        if (trimmed.contains(u'='))
            return setting(trimmed);
        // fail() throws, so the loop below can rely on a last group being there.
        if (m_groups.isEmpty())
            fail(QCoreApplication::translate("tw::SqlLanguage", "words before the first [group] line"));
        for (const QString &word : trimmed.split(u' ', Qt::SkipEmptyParts)) {
            if (!isWord(word))
                fail(QCoreApplication::translate("tw::SqlLanguage",
                                                 "\"%1\" is not a word (letters, digits and \"_\" only)")
                         .arg(word));
            m_groups.last().words.append(word);
        }
    }

    // Never returns. The checks in this class go straight on after calling it, so it must keep
    // throwing.
    void fail(const QString &reason) const
    {
        throw Error(sqllang::errc::BadFormat,
                    QCoreApplication::translate("tw::SqlLanguage", "%1, line %2: %3")
                        .arg(m_file, QString::number(m_line), reason));
    }

    // For demands on the file as a whole, where no single line is to blame.
    void failWithoutLine(const QString &reason) const
    {
        throw Error(sqllang::errc::BadFormat,
                    QCoreApplication::translate("tw::SqlLanguage", "%1: %2").arg(m_file, reason));
    }

    const QString &name() const { return m_name; }
    const QList<WordGroup> &groups() const { return m_groups; }

private:
    void setting(const QString &text)
    {
        // Only the first "=" separates: "language = A=B" gives the value "A=B", which isWord()
        // then refuses.
        const qsizetype equals = text.indexOf(u'=');
        const QString key = text.left(equals).trimmed();
        const QString value = text.mid(equals + 1).trimmed();
        if (key != u"language")
            fail(QCoreApplication::translate("tw::SqlLanguage", "unknown setting \"%1\"").arg(key));
        if (!m_groups.isEmpty())
            fail(QCoreApplication::translate("tw::SqlLanguage", "the language must be named before the first group"));
        // An empty name can stand for "not named yet" because isWord() below lets no empty value
        // through.
        if (!m_name.isEmpty())
            fail(QCoreApplication::translate("tw::SqlLanguage", "the language is named twice"));
        if (!isWord(value))
            fail(QCoreApplication::translate("tw::SqlLanguage",
                                             "the language needs a name of letters, digits and \"_\""));
        m_name = value;
    }

    void groupHeader(const QString &text)
    {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            fail(QCoreApplication::translate("tw::SqlLanguage", "\"[\" without \"]\""));
        WordGroup group;
        // For "[keywords] bold" the "]" is at 9, so 8 characters from position 1 give "keywords".
        group.name = text.mid(1, close - 1).trimmed();
        if (!isWord(group.name))
            fail(QCoreApplication::translate("tw::SqlLanguage", "a group needs a name of letters, digits and \"_\""));
        // Names differing only in case clash, as group() would find just the first of them.
        for (const WordGroup &other : std::as_const(m_groups)) {
            if (other.name.compare(group.name, Qt::CaseInsensitive) == 0)
                fail(QCoreApplication::translate("tw::SqlLanguage", "the group [%1] is declared twice")
                         .arg(group.name));
        }
        // Attributes are split at spaces, so "color=#0000FF" must be written without any; "color =
        // #0000FF" fails at "color".
        const QString attributes = text.mid(close + 1);
        for (const QString &attribute : attributes.split(u' ', Qt::SkipEmptyParts))
            styleAttribute(attribute, group.style);
        // Checked before the group is added: with four fixed groups present a fifth is refused,
        // while [tables] and [columns] are still accepted.
        if (!isRunTimeGroup(group.name) && fixedGroupCount() == SqlLanguage::MaxFixedGroups)
            fail(QCoreApplication::translate("tw::SqlLanguage", "more than %1 groups besides [tables] and [columns]")
                     .arg(SqlLanguage::MaxFixedGroups));
        m_groups.append(group);
    }

    void styleAttribute(const QString &attribute, WordStyle &style) const
    {
        if (attribute == u"bold") {
            style.bold = true;
        } else if (attribute == u"italic") {
            style.italic = true;
        } else if (attribute.startsWith(u"color=")) {
            const QString value = attribute.mid(6);
            if (!isHexColour(value))
                fail(QCoreApplication::translate("tw::SqlLanguage", "\"%1\" is no colour; write color=#RRGGBB")
                     .arg(value));
            // isHexColour() has ensured six hex digits, so the conversion needs no check of its
            // own: "#0000FF" becomes 255.
            style.colour = value.mid(1).toUInt(nullptr, 16);
        } else {
            fail(QCoreApplication::translate("tw::SqlLanguage",
                                             "unknown attribute \"%1\" (color=#RRGGBB, bold or italic)")
                     .arg(attribute));
        }
    }

    static bool isHexColour(const QString &value)
    {
        if (value.size() != 7 || !value.startsWith(u'#'))
            return false;
        // Digit by digit, because toUInt() in base 16 would also take a prefix such as "0x".
        for (const QChar c : QStringView(value).mid(1)) {
            if (!(c >= u'0' && c <= u'9') && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
                return false;
        }
        return true;
    }

    int fixedGroupCount() const
    {
        return int(std::count_if(m_groups.cbegin(), m_groups.cend(),
                                 [](const WordGroup &g) { return !isRunTimeGroup(g.name); }));
    }

    QString m_file;
    int m_line = 0;
    QString m_name;
    QList<WordGroup> m_groups;
};

}  // namespace

SqlLanguage SqlLanguage::load(const QString &file)
{
    QFile f(file);
    // Asked first so that a missing file gets its own error number instead of the general access
    // error.
    if (!f.exists())
        throw Error(sqllang::errc::FileNotFound,
                    QCoreApplication::translate("tw::SqlLanguage", "%1: file not found").arg(file));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // readAll() has no way to report a failure, so the file's error state is looked at after
    // reading as well as after opening.
    if (!f.isOpen() || f.error() != QFileDevice::NoError)
        throw Error(sqllang::errc::FileAccess,
                    QCoreApplication::translate("tw::SqlLanguage", "%1: cannot be read (%2)")
                        .arg(file, f.errorString()));
    return parse(bytes, file);
}

SqlLanguage SqlLanguage::parse(const QByteArray &text, const QString &file)
{
    Parser parser(file);
    const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    // Splitting the raw bytes cannot cut a character, as no multi-byte UTF-8 sequence contains a
    // line feed. The CR of a CRLF file stays at the line's end until line() trims it.
    const QList<QByteArray> lines = body.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        parser.setLine(int(i + 1));
        // A new decoder for each line keeps hasError() from carrying over to the next.
        QStringDecoder decoder(QStringConverter::Utf8);
        QString line = decoder(lines[i]);
        if (decoder.hasError())
            parser.fail(QCoreApplication::translate("tw::SqlLanguage", "not UTF-8 text"));
        // Words and attributes are split at spaces only, so tabs have to become spaces first.
        parser.line(line.replace(u'\t', u' '));
    }
    if (parser.name().isEmpty())
        parser.failWithoutLine(QCoreApplication::translate("tw::SqlLanguage", "no \"language = ...\" line"));
    SqlLanguage language;
    language.m_name = parser.name();
    language.m_groups = parser.groups();
    for (const QString &required : {TablesGroup, ColumnsGroup}) {
        if (!language.group(required))
            parser.failWithoutLine(
                QCoreApplication::translate("tw::SqlLanguage", "the group [%1] is not declared").arg(required));
    }
    return language;
}

// The pointer leads into this object's own list and is valid only as long as the object lives and
// is not assigned to.
const WordGroup *SqlLanguage::group(const QString &name) const
{
    for (const WordGroup &g : m_groups) {
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return &g;
    }
    return nullptr;
}

QList<WordGroup> SqlLanguage::fixedGroups() const
{
    QList<WordGroup> fixed;
    for (const WordGroup &g : m_groups) {
        if (!isRunTimeGroup(g.name))
            fixed.append(g);
    }
    return fixed;
}

QString sqlLanguageFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("SQL.lng"));
}

}  // namespace tw
