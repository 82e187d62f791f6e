/*
 * Asks modally for the search string and the kind of match. search() passes both to
 * acceptSearchOptions() and closes the window only when that returns true; askSearchOptions() then
 * returns the stored options.
 */
#include "gui/browser/searchoptionsdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tw {

SearchOptionsDialog::SearchOptionsDialog(Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_partial(new QCheckBox(tr("Search for partial string matches"))),
      m_text(new QLineEdit)
{
    setObjectName(QStringLiteral("frmCrossTableSearchOptions"));
    setWindowTitle(tr("Search across tables"));
    m_partial->setChecked(true);
    auto *search = new QPushButton(tr("&Search"));
    search->setDefault(true);
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_partial, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Search string:")), 1, 0);
    layout->addWidget(m_text, 1, 1);
    layout->addWidget(search, 2, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(search, &QPushButton::clicked, this, &SearchOptionsDialog::search);
}

void SearchOptionsDialog::search()
{
    // On false the window stays open with its fields untouched, so the user can change them and
    // try again.
    if (acceptSearchOptions(m_text->text(), m_partial->isChecked(), m_dialogs, m_options))
        accept();
}

void SearchOptionsDialog::focusInEvent(QFocusEvent *event)
{
    QDialog::focusInEvent(event);
    m_text->setFocus();
}

CrossTableSearchOptions askSearchOptions(Dialogs &dialogs, QWidget *parent)
{
    SearchOptionsDialog dialog(dialogs, parent);
    // The result of exec() is not needed, as the options themselves tell. They are copied out
    // before the dialog is destroyed.
    dialog.exec();
    return dialog.options();
}

}  // namespace tw
