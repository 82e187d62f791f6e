#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

class QWidget;

namespace tw {

namespace db {
class QueryRunner;
}

// How far the session's reads got, as the window shows it: the busy pointer
// while one runs and, once it has taken longer than a moment, a progress
// window whose Cancel stops the read on the server. The window's own thread
// never waits for a read, so the window repaints and answers throughout.
class ReadProgress : public QObject {
    Q_OBJECT
public:
    ReadProgress(db::QueryRunner &runner, QWidget *window);
    // A window closed while its read runs takes the busy pointer with it:
    // the runner it dies with reports no end.
    ~ReadProgress() override;

    // After how long a read shows its progress window (tests shorten it).
    void setDelay(int ms) { m_delay.setInterval(ms); }
    // A read of `subject` (a table's name) starts: its progress window shows
    // if it is still running after the delay.
    void begin(const QString &subject);
    // The read has ended: its progress window goes, before anything the
    // outcome shows.
    void end();

    QProgressDialog *dialog() const { return m_dialog; }

private:
    void busyChanged(bool busy);
    void progress(quint64 ticket, qint64 rows);
    void showDialog();
    QString labelText() const;

    db::QueryRunner &m_runner;
    QWidget *m_window;
    QTimer m_delay;
    QPointer<QProgressDialog> m_dialog;
    QString m_subject;
    qint64 m_rows = 0;
    bool m_reading = false;
    bool m_busyPointer = false;
};

}  // namespace tw
