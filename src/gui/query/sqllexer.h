#pragma once

#include "gui/query/qscintilla.h"
#include "query/sqllanguage.h"

#include <QByteArray>
#include <QFont>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>

namespace tw {

// QScintilla's SQL lexer driven by our language file. The file's groups go
// to the lexer's keyword sets in file order (1, 2, 7, 8), "tables" to set 5
// and "columns" to set 6; a word in an earlier set wins, so keywords keep
// their colour where a table or column shares their name.
class SqlLexer : public QsciLexerSQL {
    Q_OBJECT
public:
    // The styles Scintilla gives words of each set.
    static constexpr int TableStyle = KeywordSet5;
    static constexpr int ColumnStyle = KeywordSet6;
    // The keyword sets of "tables" and "columns", counted from 1 as keywords() does.
    static constexpr int TableSet = 5;
    static constexpr int ColumnSet = 6;

    explicit SqlLexer(QObject *parent = nullptr);

    void setLanguage(const SqlLanguage &language);
    // Replaces the words of "tables" and "columns", also for languages set
    // later. The editor has to pass them on to Scintilla itself
    // (SCI_SETKEYWORDS) to see them at once.
    void setRunTimeWords(const QStringList &tables, const QStringList &columns);
    // Every style gets `font`; the groups keep their own bold and italic.
    void applyFont(const QFont &font);

    const char *keywords(int set) const override;
    QString description(int style) const override;

    // The style of the words of a fixed group, by its place in the file; -1 past the last.
    static int fixedGroupStyle(int index);

private:
    struct StyledGroup {
        int style = -1;
        QString name;
        WordStyle look;
    };

    void styleGroup(const StyledGroup &group);

    std::array<QByteArray, 9> m_words;  // by keyword set, 1-based; lower case, space-separated
    std::optional<std::pair<QByteArray, QByteArray>> m_runTimeWords;  // tables, columns
    QList<StyledGroup> m_groups;
    QFont m_font;
};

// Words as Scintilla's SQL lexer compares them: lower case (it lowers only
// ASCII letters), one space between them, each once. Names that are no
// single lexer word (with spaces or punctuation) could only ever colour
// their parts, so they are left out.
QByteArray lexerWordList(const QStringList &words);

}  // namespace tw
