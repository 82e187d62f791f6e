#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace tw {

// A read-only window over one cell: the whole text of a long one, or the
// bytes of a binary one as a hex dump.
class CellViewer : public QDialog {
    Q_OBJECT
public:
    explicit CellViewer(QWidget *parent = nullptr);

    // What the window shows; the window manager shows the window.
    void setCell(const QString &table, int row, const QString &column, const QString &text, bool binary);

    QString heading() const;
    QString shownText() const;

private:
    QLabel *m_heading;
    QPlainTextEdit *m_text;
};

}  // namespace tw
