#pragma once

#include <QDialog>

class QLabel;

namespace tw {

// Where a search across tables stopped, as the user reads it.
struct MatchPlace {
    QString table;
    int row = 0;           // data row, from 1
    QString column;        // the column's header text
    qint64 matchNumber = 0;
};

// frmFindNextCrossTableMatch: asks whether to go on to the next match. It
// stays above all windows and does not block the main window. Its question
// stands inside the window as well as in the title, which window managers
// shorten.
class FindNextMatchWindow : public QDialog {
    Q_OBJECT
public:
    explicit FindNextMatchWindow(QWidget *parent = nullptr);

    // Says where the match is and shows the window centred over its parent.
    void showMatch(const MatchPlace &place);
    QString questionText() const;
    QString placeText() const;

Q_SIGNALS:
    void yes();

private:
    QLabel *m_question;
    QLabel *m_place;
};

}  // namespace tw
