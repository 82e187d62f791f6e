/*
 * Turns the query runner's signals into a busy pointer and a delayed progress dialog. begin()
 * starts a timer, showDialog() opens the dialog if the read is still running when it fires,
 * progress() updates the count and end() takes it all down. The pointer follows busyChanged alone,
 * independently of begin() and end().
 */
#include "gui/widgets/readprogress.h"

#include "gui/widgets/busypointer.h"
#include "platform/db/queryrunner.h"

#include <QLocale>
#include <QProgressDialog>
#include <QWidget>

namespace tw {

ReadProgress::ReadProgress(db::QueryRunner &runner, QWidget *window)
    : QObject(window), m_runner(runner), m_window(window)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(300);
    connect(&m_delay, &QTimer::timeout, this, &ReadProgress::showDialog);
    connect(&runner, &db::QueryRunner::busyChanged, this, &ReadProgress::busyChanged);
    connect(&runner, &db::QueryRunner::progress, this, &ReadProgress::progress);
}

ReadProgress::~ReadProgress()
{
    if (m_busyPointer)
        setBusyPointer(false);
}

void ReadProgress::busyChanged(bool busy)
{
    // Repeated reports of one state are dropped, so setBusyPointer() is called with true and false
    // in turn.
    if (busy == m_busyPointer)
        return;
    m_busyPointer = busy;
    setBusyPointer(busy);
}

void ReadProgress::begin(const QString &subject)
{
    m_subject = subject;
    m_rows = 0;
    m_reading = true;
    if (m_dialog)
        m_dialog->setLabelText(labelText());
    else
        m_delay.start();
}

void ReadProgress::progress(quint64, qint64 rows)
{
    // Kept even without a dialog, so that one opened later starts with the current count.
    m_rows = rows;
    if (m_dialog)
        m_dialog->setLabelText(labelText());
}

void ReadProgress::showDialog()
{
    if (!m_reading || m_dialog)
        return;
    m_dialog = new QProgressDialog(m_window);
    m_dialog->setWindowModality(Qt::WindowModal);
    // An empty range shows a moving bar, as the total is unknown.
    m_dialog->setRange(0, 0);
    m_dialog->setMinimumDuration(0);
    m_dialog->setWindowTitle(m_window->windowTitle());
    m_dialog->setLabelText(labelText());
    connect(m_dialog, &QProgressDialog::canceled, &m_runner, &db::QueryRunner::cancel);
    m_dialog->show();
}

QString ReadProgress::labelText() const
{
    //: %1 is the table's name, %2 the rows read so far.
    return tr("Reading %1: %L2 rows").arg(m_subject, QLocale().toString(m_rows));
}

void ReadProgress::end()
{
    m_reading = false;
    m_delay.stop();
    if (!m_dialog)
        return;
    // Hidden at once: a message that follows runs its own event loop, in
    // which the deferred deletion would not happen.
    QProgressDialog *dialog = m_dialog;
    // Cleared first, so that a following begin() starts the delay afresh.
    m_dialog = nullptr;
    dialog->disconnect(&m_runner);
    dialog->hide();
    dialog->deleteLater();
}

}  // namespace tw
