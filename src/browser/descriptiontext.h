#pragma once

#include "platform/usertext.h"

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

namespace tw {

// Label lists of the description panes: a word is a label when it, with a
// space after it, occurs anywhere in the list.
inline constexpr UserText TableInfoLabels{
    "tw::DescriptionText",
    //: The labels of the table pane, each followed by a space, as the pane's text spells them.
    QT_TRANSLATE_NOOP("tw::DescriptionText", " Table: Notes: Description: ")};
inline constexpr UserText ColumnInfoLabels{
    "tw::DescriptionText",
    //: The labels of the column pane, each followed by a space, as the pane's text spells them.
    QT_TRANSLATE_NOOP("tw::DescriptionText", " Column: Datatype: Length: Description: Notes: ")};

// The table pane: the name, a blank line, then what the dictionary says.
// Lines end with CR LF.
QString tableInfoText(const QString &tableName, const pugi::xml_node &tableEntry);
// The column pane; empty when the dictionary has no entry for the column.
QString columnInfoText(const pugi::xml_node &columnEntry);

// All the text inside an element, its nested elements' too, in document
// order and as written. Walked without recursion, so a deeply nested
// description file cannot exhaust the stack.
QString elementText(const pugi::xml_node &element);

// The stretches of a pane's text to colour as labels: (position, length)
// with CR LF counting as two characters, words split at single spaces.
std::vector<std::pair<int, int>> descriptionLabelRanges(QStringView text, const UserText &labels);

}  // namespace tw
