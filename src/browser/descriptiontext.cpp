#include "browser/descriptiontext.h"

#include "browser/datadictionary.h"

#include <QStringList>
#include <pugixml.hpp>

namespace tw {

namespace {
const QString CrLf = QStringLiteral("\r\n");

// A line whose data cannot be read is left out whole, label included.
void appendLine(QString &out, const QString &before, const QString &data, const QString &after)
{
    if (!data.isEmpty())
        out += before + data + after;
}
}  // namespace

QString tableInfoText(const QString &tableName, const pugi::xml_node &tableEntry)
{
    QString text = u"Table: " + tableName + CrLf + CrLf + u"Description: ";
    appendLine(text, {}, attributeText(tableEntry, "description"), CrLf);
    appendLine(text, CrLf + u"Notes: ", notesOf(tableEntry), {});
    return text;
}

QString columnInfoText(const pugi::xml_node &columnEntry)
{
    if (!columnEntry)
        return {};
    QString text;
    appendLine(text, u"Column: "_qs, attributeText(columnEntry, "name"), CrLf);
    appendLine(text, u"Datatype: "_qs, attributeText(columnEntry, "datatype"), CrLf);
    appendLine(text, u"Length: "_qs, attributeText(columnEntry, "length"), CrLf);
    appendLine(text, u"Description: "_qs, attributeText(columnEntry, "description"), CrLf);
    appendLine(text, CrLf + u"Notes: ", notesOf(columnEntry), CrLf);
    return text;
}

std::vector<std::pair<int, int>> descriptionLabelRanges(QStringView text, QStringView labels)
{
    // Line breaks become two spaces, so positions in the copy are positions
    // in the pane, where CR LF counts two.
    const QString copy = text.toString().replace(CrLf, u"  "_qs);
    std::vector<std::pair<int, int>> ranges;
    int p = 0;
    for (const QString &word : copy.split(u' ')) {
        if (!word.isEmpty() && labels.contains(QString(word + u' '), Qt::CaseInsensitive))
            ranges.emplace_back(p, int(word.size()));
        p += int(word.size()) + 1;
    }
    return ranges;
}

}  // namespace tw
