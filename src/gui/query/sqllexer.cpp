#include "gui/query/sqllexer.h"

#include <QColor>
#include <QSet>

namespace tw {

namespace {

// Scintilla's SQL lexer styles a word of set 2 ("database objects") with 16,
// for which QsciLexerSQL has no name.
constexpr int KeywordSet2Style = 16;

struct FixedSlot {
    int set;  // 1-based keyword set
    int style;
};

// Sets 3 and 4 are left out: the lexer reads them only inside comments or
// gives them SQL*Plus behaviour.
constexpr FixedSlot fixedSlots[SqlLanguage::MaxFixedGroups] = {
    {1, QsciLexerSQL::Keyword},
    {2, KeywordSet2Style},
    {7, QsciLexerSQL::KeywordSet7},
    {8, QsciLexerSQL::KeywordSet8},
};

bool isLexerWord(QStringView word)
{
    for (const QChar c : word) {
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    }
    return !word.isEmpty();
}

}  // namespace

QByteArray lexerWordList(const QStringList &words)
{
    QSet<QString> seen;
    QStringList kept;
    for (const QString &word : words) {
        if (!isLexerWord(word))
            continue;
        QString lower = word;
        for (QChar &c : lower) {
            if (c.unicode() < 0x80)
                c = c.toLower();
        }
        if (!seen.contains(lower)) {
            seen.insert(lower);
            kept.append(lower);
        }
    }
    return kept.join(u' ').toUtf8();
}

SqlLexer::SqlLexer(QObject *parent) : QsciLexerSQL(parent), m_font(QsciLexerSQL::defaultFont(Default)) {}

void SqlLexer::setLanguage(const SqlLanguage &language)
{
    for (StyledGroup &old : m_groups) {  // styles the new file leaves unused go back to the lexer's own
        setColor(defaultColor(old.style), old.style);
        setFont(m_font, old.style);
    }
    m_words.fill(QByteArray());
    m_groups.clear();
    const QList<WordGroup> fixed = language.fixedGroups();
    for (qsizetype i = 0; i < fixed.size() && i < SqlLanguage::MaxFixedGroups; ++i) {
        m_words[fixedSlots[i].set] = lexerWordList(fixed[i].words);
        m_groups.append({fixedSlots[i].style, fixed[i].name, fixed[i].style});
    }
    const WordGroup *tables = language.group(SqlLanguage::TablesGroup);
    const WordGroup *columns = language.group(SqlLanguage::ColumnsGroup);
    // Names the program gave stay: only a file's own words stand in for them.
    if (tables) {
        m_words[TableSet] = m_runTimeWords ? m_runTimeWords->first : lexerWordList(tables->words);
        m_groups.append({TableStyle, tables->name, tables->style});
    }
    if (columns) {
        m_words[ColumnSet] = m_runTimeWords ? m_runTimeWords->second : lexerWordList(columns->words);
        m_groups.append({ColumnStyle, columns->name, columns->style});
    }
    for (const StyledGroup &group : std::as_const(m_groups))
        styleGroup(group);
}

void SqlLexer::setRunTimeWords(const QStringList &tables, const QStringList &columns)
{
    m_runTimeWords = {lexerWordList(tables), lexerWordList(columns)};
    m_words[TableSet] = m_runTimeWords->first;
    m_words[ColumnSet] = m_runTimeWords->second;
}

void SqlLexer::applyFont(const QFont &font)
{
    m_font = font;
    setFont(font);  // every style, which also drops the lexer's own bold keywords
    for (const StyledGroup &group : std::as_const(m_groups))
        styleGroup(group);
}

void SqlLexer::styleGroup(const StyledGroup &group)
{
    setColor(group.look.colour ? QColor(QRgb(*group.look.colour)) : defaultColor(group.style), group.style);
    QFont font = m_font;
    font.setBold(group.look.bold);
    font.setItalic(group.look.italic);
    setFont(font, group.style);
}

const char *SqlLexer::keywords(int set) const
{
    if (set < 1 || set >= int(m_words.size()))
        return nullptr;
    return m_words[std::size_t(set)].constData();
}

QString SqlLexer::description(int style) const
{
    // A style without a description is never applied by the editor.
    for (const StyledGroup &group : m_groups) {
        if (group.style == style)
            return group.name;
    }
    if (style == KeywordSet2Style)
        return QStringLiteral("Database objects");
    return QsciLexerSQL::description(style);
}

int SqlLexer::fixedGroupStyle(int index)
{
    return index >= 0 && index < SqlLanguage::MaxFixedGroups ? fixedSlots[index].style : -1;
}

}  // namespace tw
