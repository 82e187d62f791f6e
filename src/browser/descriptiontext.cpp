/*
 * Builds the text of the description panes from dictionary entries and finds the words in it to
 * colour. appendLine drops a line without data, so a missing attribute leaves no bare label
 * behind. descriptionLabelRanges works on the finished text and knows labels by their spelling
 * alone, so the line templates and the label lists have to agree, in translations too.
 */
#include "browser/descriptiontext.h"

#include "browser/datadictionary.h"

#include <QStringList>
#include <pugixml.hpp>

namespace tw {

namespace {
const QString CrLf = QStringLiteral("\r\n");

// A line whose data cannot be read is left out whole, label included.
void appendLine(QString &out, const QString &before, const QString &line, const QString &data,
                const QString &after)
{
    if (!data.isEmpty())
        out += before + line.arg(data) + after;
}
}  // namespace

QString tableInfoText(const QString &tableName, const pugi::xml_node &tableEntry)
{
    const QString description = attributeText(tableEntry, "description");
    // The description's label stands even when the dictionary has none.
    QString text = QCoreApplication::translate("tw::DescriptionText", "Table: %1").arg(tableName) + CrLf + CrLf
                   + QCoreApplication::translate("tw::DescriptionText", "Description: %1").arg(description);
    // With a description, this break and the one in front of the notes leave a blank line between
    // them; without one, the notes start on the next line.
    if (!description.isEmpty())
        text += CrLf;
    appendLine(text, CrLf, QCoreApplication::translate("tw::DescriptionText", "Notes: %1"), notesOf(tableEntry), {});
    return text;
}

QString columnInfoText(const pugi::xml_node &columnEntry)
{
    if (!columnEntry)
        return {};
    QString text;
    appendLine(text, {}, QCoreApplication::translate("tw::DescriptionText", "Column: %1"),
               attributeText(columnEntry, "name"), CrLf);
    appendLine(text, {}, QCoreApplication::translate("tw::DescriptionText", "Datatype: %1"),
               attributeText(columnEntry, "datatype"), CrLf);
    appendLine(text, {}, QCoreApplication::translate("tw::DescriptionText", "Length: %1"),
               attributeText(columnEntry, "length"), CrLf);
    appendLine(text, {}, QCoreApplication::translate("tw::DescriptionText", "Description: %1"),
               attributeText(columnEntry, "description"), CrLf);
    appendLine(text, CrLf, QCoreApplication::translate("tw::DescriptionText", "Notes: %1"), notesOf(columnEntry),
               CrLf);
    return text;
}

QString elementText(const pugi::xml_node &element)
{
    // Gathers raw UTF-8 and decodes it once at the end.
    QByteArray text;
    for (pugi::xml_node n = element.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling. Stopping at the element keeps the
        // walk from running on into what follows it. In <a>x<b>y</b>z</a>, y leads up to b and on
        // to z, giving xyz.
        while (n != element && !n.next_sibling())
            n = n.parent();
        if (n == element)
            break;
        n = n.next_sibling();
    }
    return QString::fromUtf8(text);
}

std::vector<std::pair<int, int>> descriptionLabelRanges(QStringView text, const UserText &labelList)
{
    const QString labels = translated(labelList);
    // Line breaks become two spaces, so positions in the copy are positions
    // in the pane, where CR LF counts two.
    const QString copy = text.toString().replace(CrLf, u"  "_qs);
    std::vector<std::pair<int, int>> ranges;
    int p = 0;
    for (const QString &word : copy.split(u' ')) {
        // The added space keeps a mere beginning such as "Note" from matching. Empty words, which
        // come from neighbouring spaces, are skipped because a lone space would be found in the
        // list.
        if (!word.isEmpty() && labels.contains(QString(word + u' '), Qt::CaseInsensitive))
            ranges.emplace_back(p, int(word.size()));
        // Counts the space that split() removed, after empty words too. In "Table: A", two CR LF,
        // "Description: x", the labels are found at (0, 6) and (12, 12).
        p += int(word.size()) + 1;
    }
    return ranges;
}

}  // namespace tw
