#include "query/memberlist.h"

#include "query/completion.h"

#include <algorithm>
#include <array>

namespace tw {

namespace {

enum class Kind { Word, Quoted, Unclosed, Dot, Space, Other, InsideLiteral };

struct Token {
    Kind kind = Kind::Other;
    QString name;  // Word and Quoted: the name without its quotes
};

// Word characters as the editor sees them: letters, digits, "_" and every
// character beyond ASCII (so a surrogate pair counts too).
bool isWordChar(QChar c)
{
    return c.unicode() >= 0x80 || c.isLetterOrNumber() || c == u'_';
}

QChar closingQuote(QChar open)
{
    return open == u'[' ? u']' : open;
}

// Reads the text before the caret the way the editor's SQL language splits
// it, keeping only the last three tokens: all the lookup needs.
class TailTokens {
public:
    explicit TailTokens(QStringView text) : m_text(text)
    {
        while (m_pos < m_text.size())
            push(next());
    }

    // The i-th token from the end (0: the last); Other when there is none.
    Token fromEnd(int i) const { return i < m_count ? m_last[std::size_t((m_count - 1 - i) % 3)] : Token{}; }

private:
    void push(Token token)
    {
        m_last[std::size_t(m_count % 3)] = std::move(token);
        ++m_count;
    }

    bool startsWith(QStringView s) const { return m_text.sliced(m_pos).startsWith(s); }

    // Skips to just past `end`; false when the text ends first.
    bool skipPast(QStringView end)
    {
        const qsizetype at = m_text.indexOf(end, m_pos);
        if (at < 0) {
            m_pos = m_text.size();
            return false;
        }
        m_pos = at + end.size();
        return true;
    }

    // A quoted name or string from its opening character; a doubled closing
    // character stands for itself.
    Token quoted(Kind closedKind)
    {
        const QChar close = closingQuote(m_text[m_pos]);
        QString name;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            if (m_text[m_pos] != close) {
                name += m_text[m_pos];
            } else if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == close) {
                name += close;
                ++m_pos;
            } else {
                ++m_pos;
                return {closedKind, name};
            }
        }
        return {closedKind == Kind::Quoted ? Kind::Unclosed : Kind::InsideLiteral, name};
    }

    Token next()
    {
        const QChar c = m_text[m_pos];
        if (c.isSpace()) {
            while (m_pos < m_text.size() && m_text[m_pos].isSpace())
                ++m_pos;
            return {Kind::Space, {}};
        }
        if (startsWith(u"--"))
            return {skipPast(u"\n") ? Kind::Space : Kind::InsideLiteral, {}};
        if (startsWith(u"/*")) {
            m_pos += 2;
            return {skipPast(u"*/") ? Kind::Space : Kind::InsideLiteral, {}};
        }
        if (c == u'\'')
            return quoted(Kind::Other);
        if (c == u'[' || c == u'"' || c == u'`')
            return quoted(Kind::Quoted);
        if (isWordChar(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && isWordChar(m_text[m_pos]))
                ++m_pos;
            return {Kind::Word, m_text.sliced(start, m_pos - start).toString()};
        }
        ++m_pos;
        return {c == u'.' ? Kind::Dot : Kind::Other, {}};
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    std::array<Token, 3> m_last;
    int m_count = 0;
};

}  // namespace

std::optional<QString> nameBeforeDot(QStringView text, qsizetype caret)
{
    const TailTokens tokens(text.first(std::clamp<qsizetype>(caret, 0, text.size())));
    int i = 0;
    const Kind last = tokens.fromEnd(0).kind;
    if (last == Kind::Word || last == Kind::Unclosed)  // a column name typed partly
        ++i;
    if (tokens.fromEnd(i).kind != Kind::Dot)
        return std::nullopt;
    const Token name = tokens.fromEnd(i + 1);
    if (name.kind != Kind::Word && name.kind != Kind::Quoted)
        return std::nullopt;
    const QString trimmed = name.name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QStringList> memberList(const CompletionLists &lists, QStringView text, qsizetype caret,
                                      bool tablesRequested)
{
    if (tablesRequested)
        return lists.tables;
    const std::optional<QString> name = nameBeforeDot(text, caret);
    if (!name)
        return std::nullopt;
    if (const QStringList *columns = lists.columnsOf(*name))
        return *columns;
    return std::nullopt;
}

}  // namespace tw
