#pragma once

#include "gui/query/qscintilla.h"
#include "query/editorsettings.h"

#include <QFont>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;

namespace tw {

class SqlLanguage;
class SqlLexer;

// The SQL editor of the query builder and the favourites manager: colouring
// from the language file with table and column names of their own, member
// lists the program fills, the table list on F1 and a column list after
// "name.". The clipboard commands are QsciScintilla's cut(), copy(), paste()
// and clear(); Ctrl+L and Ctrl+T are left to the window's menu.
class SqlEditor : public QsciScintilla {
    Q_OBJECT
public:
    // Which member list to show for the text and the caret (a character
    // index into the text, at the end of the selection); none for no list.
    using ListLookup = std::function<std::optional<QString>(const QString &text, int caret)>;

    // The editor command behind F1 and the window's "List Tables (F1)" entry.
    static constexpr int ListTablesCommand = 1000;

    explicit SqlEditor(QWidget *parent = nullptr);
    ~SqlEditor() override;

    void setLanguage(const SqlLanguage &language);
    // Fills the "tables" and "columns" groups and recolours the text at once.
    void setTableAndColumnWords(const QStringList &tables, const QStringList &columns);

    // Lists by name, each shown in the given order; a name is looked up
    // exactly first, then without regard to case.
    void setMemberLists(QHash<QString, QStringList> lists);
    void setTableListName(const QString &name) { m_tableListName = name; }  // "ZorvaDB" unless set
    void setListLookup(ListLookup lookup) { m_lookup = std::move(lookup); }

    // The command 1000 "F1Pressed", bound to F1 while the editor has the focus.
    // A window that offers the same command in its menu must not give that
    // entry the F1 shortcut too, or Qt finds the key ambiguous and runs neither.
    QAction *listTablesAction() const { return m_listTablesAction; }
    // True while the table list opened by listTables() is on screen.
    bool isListingTables() const { return m_listingTables; }

    void applySettings(const EditorSettings &settings);
    EditorSettings settings() const;

public Q_SLOTS:
    // Shows the table list; the chosen name replaces the selection, or goes
    // in at the caret when nothing is selected.
    void listTables();
    // Asks the lookup which list fits the caret and shows it over the word
    // being typed; false when there is none. Typing "." and Ctrl+Space ask too.
    bool requestMemberList();

Q_SIGNALS:
    void listingTablesChanged(bool listing);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum ListId { TableList = 1, ColumnList = 2 };

    const QStringList *memberList(const QString &name) const;
    bool showList(ListId id, const QStringList &entries, long start, long end, const QString &prefix);
    void listChosen(int id, const QString &entry);
    void closeList();
    void setListingTables(bool listing);
    void noticeListClosed();
    void charAdded(int ch);
    void applyFonts();

    SqlLexer *m_lexer;
    QAction *m_listTablesAction;
    QHash<QString, QStringList> m_lists;
    QString m_tableListName = QStringLiteral("ZorvaDB");
    ListLookup m_lookup;
    bool m_listingTables = false;
    long m_listStart = 0;
    QFont m_font;
};

}  // namespace tw
