#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace tw {

class Dialogs;
class Languages;
class ServerSession;

// "2.1 Build 37": the version as the About window shows it.
QString aboutVersionText(int major, int minor, int revision);

// frmAbout: the version, the maker's notices and the language choice. Made
// once and kept: OK only hides it, and showing it again shows it as it was,
// language menu included.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    // The logos are read from `programFolder`; building the window makes the
    // current language effective (the user's default the first time).
    AboutWindow(Languages &languages, Dialogs &dialogs, const QString &programFolder, QWidget *parent = nullptr);
    // For the window manager: the window keeps the program's language state
    // itself, as it stays, hidden, until the program ends.
    explicit AboutWindow(ServerSession &session, QWidget *parent = nullptr);
    ~AboutWindow() override;

    // Shows the window modally; returns when it is hidden again.
    int showModal();

    QLabel *lblVersion() const { return m_version; }
    QLabel *lblChangeLanguage() const { return m_changeLanguage; }
    QMenu *mnuSelectLanguage() const { return m_languageMenu; }
    QPushButton *cmdOK() const { return m_ok; }

    // A language menu entry chosen: its language becomes the current one.
    void chooseLanguage(const QAction *entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(const QString &programFolder);
    void buildLanguageMenu();

    std::unique_ptr<Languages> m_ownLanguages;  // before m_languages, which may refer to it
    Languages &m_languages;
    Dialogs &m_dialogs;
    QLabel *m_version;
    QLabel *m_changeLanguage;
    QMenu *m_languageMenu;
    QPushButton *m_ok;
};

}  // namespace tw
