#pragma once

#include "platform/db/queryrunner.h"

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

namespace tw {

class GridView;
class ReadProgress;
class ServerSession;

// A row of the browser's parameter grid as the execution window takes it.
struct HandedParameter {
    QString name;  // with its leading "@"
    QString type;
    QString length;
    QString output;  // "1" for an output parameter
};

// frmStoredProcExecute "Execute Stored Procedure": one procedure's input
// parameters in a grid whose Value column the user fills; each value is
// checked against its type as it is typed, and "Execute" calls the
// procedure. The call runs on a connection of its own, off the window's
// thread; its only answer is a message. The browser keeps one such window
// and refills it; it stays open when the browser closes.
class ProcExecuteWindow : public QWidget {
    Q_OBJECT
public:
    ProcExecuteWindow(ServerSession &session, QWidget *parent = nullptr);
    ~ProcExecuteWindow() override;

    GridView *grid() const { return m_grid; }
    const QString &procedureName() const { return m_procedure; }
    ReadProgress &readProgress() const { return *m_progress; }
    // True while a call is running.
    bool isExecuting() const { return m_runner.isBusy(); }

    // LoadGridData: the caption and one row per input parameter; output
    // parameters are left out and typed values discarded. An empty name is
    // told and closes the window: false then, and the window is not to be shown.
    bool loadGridData(const QString &procedure, const QList<HandedParameter> &parameters);

    // cmdExecute_Click: calls the procedure with the values typed.
    void execute();

private:
    void checkValue(int row, int col);
    void applyLayout();

    ServerSession &m_session;
    db::QueryRunner m_runner;
    ReadProgress *m_progress = nullptr;
    GridView *m_grid = nullptr;
    QPushButton *m_cmdExecute = nullptr;
    QPushButton *m_cmdExit = nullptr;
    QString m_procedure;
};

}  // namespace tw
