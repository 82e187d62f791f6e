#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tw {

// How the words of one group look in the editor.
struct WordStyle {
    std::optional<quint32> colour;  // 0xRRGGBB; none: the editor's own colour for the group
    bool bold = false;
    bool italic = false;

    bool operator==(const WordStyle &) const = default;
};

struct WordGroup {
    QString name;
    WordStyle style;
    QStringList words;  // as written; SQL compares them without regard to case
};

// The SQL language of the query editor, read from "SQL.lng" beside the
// program: its name and its word groups in file order. Two groups must be
// declared, "tables" and "columns": the program fills them from the
// database's catalogue, so table and column names get colours of their own.
//
// The file is UTF-8 text, one statement a line (data/SQL.lng explains it to
// whoever edits it):
//   # comment
//   language = SQL                          once, before the first group
//   [keywords] color=#0000FF bold italic    starts a group; attributes optional
//   SELECT FROM WHERE                       words of the group above
// Group names and words are letters, digits and "_".
class SqlLanguage {
public:
    // Groups filled at run time.
    static inline const QString TablesGroup = QStringLiteral("tables");
    static inline const QString ColumnsGroup = QStringLiteral("columns");
    // The editor colours at most this many groups besides the two above.
    static constexpr int MaxFixedGroups = 4;

    // Throws tw::Error naming the file (and the line, for a malformed one):
    // sqllang::errc::FileNotFound, FileAccess or BadFormat.
    static SqlLanguage load(const QString &file);
    // `file` only names the source in messages.
    static SqlLanguage parse(const QByteArray &text, const QString &file);

    const QString &name() const { return m_name; }
    const QList<WordGroup> &groups() const { return m_groups; }
    // Compared without regard to case; nullptr when not declared.
    const WordGroup *group(const QString &name) const;
    // The groups other than "tables" and "columns", in file order.
    QList<WordGroup> fixedGroups() const;

private:
    QString m_name;
    QList<WordGroup> m_groups;
};

// "SQL.lng" in the program's folder.
QString sqlLanguageFile(const QString &programFolder);

namespace sqllang::errc {
// The numbers the product's file messages have always carried.
inline constexpr long FileNotFound = 53;
inline constexpr long FileAccess = 75;  // "Path/File access error"
inline constexpr long BadFormat = 321;  // "Invalid file format"
}  // namespace sqllang::errc

}  // namespace tw
