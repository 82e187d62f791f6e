/*
 * Asks whether a search should go on and says where it stopped. The window is reused: showMatch()
 * rewrites the place, shows the window and centres it, and the two buttons put it away again. Only
 * the Yes button emits yes(); the No button just closes.
 */
#include "gui/browser/findnextmatchwindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

FindNextMatchWindow::FindNextMatchWindow(QWidget *parent)
    : QDialog(parent), m_question(new QLabel(tr("Find next match?"))), m_place(new QLabel)
{
    setObjectName(QStringLiteral("frmFindNextCrossTableMatch"));
    setWindowTitle(tr("Find next match?"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QFont bold = m_question->font();
    bold.setBold(true);
    m_question->setFont(bold);
    m_place->setObjectName(QStringLiteral("lblMatchPlace"));
    m_place->setTextFormat(Qt::PlainText);
    m_place->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox;
    QPushButton *cmdYes = buttons->addButton(tr("&Yes"), QDialogButtonBox::AcceptRole);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->setDefault(true);
    QPushButton *cmdNo = buttons->addButton(tr("&No"), QDialogButtonBox::RejectRole);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_question);
    layout->addWidget(m_place);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The fixed-size layout follows the text, so this floor of 40 average characters keeps short
    // names from shrinking the window.
    m_place->setMinimumWidth(fontMetrics().averageCharWidth() * 40);

    connect(cmdYes, &QPushButton::clicked, this, [this] {
        // Hidden before the signal: a directly connected slot may already show the next match
        // through showMatch(), and hiding afterwards would take that away.
        hide();
        Q_EMIT yes();
    });
    connect(cmdNo, &QPushButton::clicked, this, &QDialog::close);
}

QString FindNextMatchWindow::questionText() const
{
    return m_question->text();
}

QString FindNextMatchWindow::placeText() const
{
    return m_place->text();
}

void FindNextMatchWindow::showMatch(const MatchPlace &place)
{
    const QLocale locale;
    // One arg() call with four strings fills all markers at once, so a table name containing "%3"
    // is not filled in again.
    m_place->setText(tr("Match %1 in table %2\nrow %3, column %4")
                         .arg(locale.toString(place.matchNumber), place.table, locale.toString(place.row),
                              place.column));
    // Sized before centring, since the move below needs the size for the new text.
    adjustSize();
    show();
    if (parentWidget()) {
        const QRect over = parentWidget()->frameGeometry();
        move(over.center() - rect().center());
    }
    raise();
}

}  // namespace tw
