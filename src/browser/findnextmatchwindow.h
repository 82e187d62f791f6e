#pragma once

#include <QDialog>

namespace tw {

// frmFindNextCrossTableMatch: asks whether to go on to the next match. It
// stays above all windows and does not block the main window.
class FindNextMatchWindow : public QDialog {
    Q_OBJECT
public:
    explicit FindNextMatchWindow(QWidget *parent = nullptr);

    // Shows the window centred over its parent.
    void showOverParent();

Q_SIGNALS:
    void yes();
};

}  // namespace tw
