#pragma once

#include <QWidget>

namespace tw {

class ServerSession;
class SqlEditor;

// frmStoredProcSource: one procedure's source in the SQL editor, read-only,
// captioned with the procedure's name. The browser keeps one at a time and
// refills it; it stays open when the browser closes. Its place is kept
// under "SPSourceLeft", "SPSourceTop", "SPSourceWidth", "SPSourceHeight".
class ProcSourceWindow : public QWidget {
    Q_OBJECT
public:
    ProcSourceWindow(ServerSession &session, QWidget *parent = nullptr);

    SqlEditor *editor() const { return m_editor; }

    // The editor's whole text and the caption.
    void showSource(const QString &procedure, const QString &source);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ServerSession &m_session;
    SqlEditor *m_editor;
};

}  // namespace tw
