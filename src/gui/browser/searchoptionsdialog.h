#pragma once

#include "browser/crosstablesearchoptions.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace tw {

class Dialogs;

// frmCrossTableSearchOptions: what to search for across the tables.
class SearchOptionsDialog : public QDialog {
    Q_OBJECT
public:
    SearchOptionsDialog(Dialogs &dialogs, QWidget *parent = nullptr);

    // What the window hands back; an empty search string when it was closed
    // without "&Search".
    const CrossTableSearchOptions &options() const { return m_options; }

    QLineEdit *searchText() const { return m_text; }
    QCheckBox *partialMatches() const { return m_partial; }
    void search();  // "&Search"

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    Dialogs &m_dialogs;
    CrossTableSearchOptions m_options;
    QCheckBox *m_partial;
    QLineEdit *m_text;
};

// Opens the options window modally and returns what it handed back.
CrossTableSearchOptions askSearchOptions(Dialogs &dialogs, QWidget *parent);

}  // namespace tw
