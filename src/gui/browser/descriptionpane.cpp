/*
 * Puts a description into a text pane and colours its label words. The ranges are found in the CR
 * LF text, then mapped to the pane's shorter positions, so the text passed for colouring must be
 * the one the pane shows.
 */
#include "gui/browser/descriptionpane.h"

#include "browser/descriptiontext.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace tw {

namespace {

// A position in the CR LF text as a position in the pane's document, where
// each line break is one character.
int documentPosition(const QString &text, int position)
{
    // Only pairs that end before the position count. In "A", CR, LF, "B" the B is at 3: one pair
    // lies before it, so the result is 2.
    int breaks = 0;
    for (int i = 0; i + 1 < position && i + 1 < text.size(); ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n')
            ++breaks;
    return position - breaks;
}

}  // namespace

void showDescription(QTextEdit *pane, const QString &text, const UserText &labels)
{
    QFont font = pane->font();
    font.setBold(false);
    pane->setFont(font);
    pane->setPlainText(QString(text).replace(u"\r\n"_qs, u"\n"_qs));
    setDescriptionColors(pane, text, labels);
}

void setDescriptionColors(QTextEdit *pane, const QString &text, const UserText &labels)
{
    pane->setUpdatesEnabled(false);
    const int caret = pane->textCursor().position();

    QTextCursor all(pane->document());
    all.select(QTextCursor::Document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    all.setCharFormat(black);

    QTextCharFormat blue;
    blue.setForeground(QColor(0, 0, 255));
    for (const auto &[position, length] : descriptionLabelRanges(text, labels)) {
        const int begin = documentPosition(text, position);
        const int end = documentPosition(text, position + length);
        QTextCursor label(pane->document());
        label.setPosition(begin);
        label.setPosition(end, QTextCursor::KeepAnchor);
        label.setCharFormat(blue);
    }

    QTextCursor restored(pane->document());
    // The document counts a closing paragraph mark, so the last caret position is one less than
    // its count; an empty pane gives 0.
    restored.setPosition(std::min(caret, pane->document()->characterCount() - 1));
    restored.setCharFormat(black);
    pane->setTextCursor(restored);
    // Keeps text typed beside a label from turning blue.
    pane->setCurrentCharFormat(black);
    pane->setUpdatesEnabled(true);
    pane->update();
}

}  // namespace tw
