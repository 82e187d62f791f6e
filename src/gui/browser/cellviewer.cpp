/*
 * Fills a dialog with one cell at a time: a heading and a read-only text pane. setCell may be
 * called again for another cell, so it sets font, wrapping and text on each call and nothing of
 * the cell before stays behind.
 */
#include "gui/browser/cellviewer.h"

#include "browser/cellcontent.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tw {

CellViewer::CellViewer(QWidget *parent) : QDialog(parent), m_heading(new QLabel), m_text(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("frmCellViewer"));
    setWindowTitle(tr("View cell"));
    setModal(false);
    m_heading->setTextFormat(Qt::PlainText);
    m_text->setObjectName(QStringLiteral("txtCell"));
    m_text->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    resize(640, 420);
}

void CellViewer::setCell(const QString &table, int row, const QString &column, const QString &text, bool binary)
{
    // No bytes come back for a cell not flagged binary, or for one whose text binaryCellBytes does
    // not turn into bytes; both are shown as plain text in the dialog's own font, wrapped. A dump
    // needs a fixed font and no wrapping to keep its columns aligned.
    const std::optional<QByteArray> bytes = binary ? binaryCellBytes(text) : std::nullopt;
    m_heading->setText(cellHeading(table, row, column, text, binary));
    m_text->setFont(bytes ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : font());
    m_text->setLineWrapMode(bytes ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    m_text->setPlainText(bytes ? hexDump(*bytes) : text);
}

QString CellViewer::heading() const
{
    return m_heading->text();
}

QString CellViewer::shownText() const
{
    return m_text->toPlainText();
}

}  // namespace tw
