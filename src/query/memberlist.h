#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tw {

struct CompletionLists;

// The name directly before the "." that ends the text before the caret, or
// before a column name typed partly after it: "CallHandler." and
// "CallHandler.Al" both give CallHandler, "[O'Brien Notes].Obj" gives
// O'Brien Notes. A name in brackets, double quotes or backticks loses its
// quotes; surrounding spaces are trimmed. Nothing when no name stands right
// before the dot, or the caret is in a string or a comment. `caret` is a
// position in `text` (UTF-16 units), where the editor's selection ends.
std::optional<QString> nameBeforeDot(QStringView text, qsizetype caret);

// The list a member-list request of the editor gets: the table list while
// `tablesRequested` (F1) is set, otherwise the columns of the name before
// the dot. Nothing for an alias or a name that is not listed.
std::optional<QStringList> memberList(const CompletionLists &lists, QStringView text, qsizetype caret,
                                      bool tablesRequested);

}  // namespace tw
