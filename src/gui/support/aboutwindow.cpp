/*
 * Builds and runs a modal window with logos, notices, the version and a label that opens a
 * language menu. Both constructors end in build(), which lays out the widgets in twips and then
 * runs three steps, each trapped by itself: version text, language start-up, language menu.
 * Choosing an entry leads to chooseLanguage(), which switches the Languages object and refreshes
 * the fonts of the top-level windows. eventFilter() serves both the label's clicks and the sizing
 * of the window itself.
 */
#include "gui/support/aboutwindow.h"

#include "gui/support/languagefonts.h"
#include "gui/widgets/twipswindow.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "session/serversession.h"
#include "support/languages.h"
#include "support/version.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace tw {

namespace {

// The window's outer size, in twips.
constexpr int OuterWidth = 6090;
// A twip is 1/1440 inch, so at 96 dpi 15 of them make a pixel and the window measures 406 by 219.
constexpr int OuterHeight = 3285;

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const TwipsRect &place)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    twipswindow::place(label, place);
    return label;
}

// A logo from the program's folder, fitted to its box. The logos are
// pictures only: one that cannot be read leaves its name in the box.
QLabel *makeLogo(QWidget *parent, const QString &name, const QString &file, const QString &alternative,
                 const TwipsRect &place)
{
    QLabel *picture = makeLabel(parent, name, QString(), place);
    picture->setAlignment(Qt::AlignCenter);
    QImageReader reader(file);
    const QSize box = picture->size();
    // With the ratio kept, a 200 by 100 picture in a 72 by 72 box is read at 72 by 36. When the
    // reader cannot tell a size, the whole box is used.
    const QSize size = reader.size().isValid() ? reader.size().scaled(box, Qt::KeepAspectRatio) : box;
    reader.setScaledSize(size);
    const QImage image = reader.read();
    if (image.isNull())
        picture->setText(alternative);
    else
        picture->setPixmap(QPixmap::fromImage(image));
    return picture;
}

}  // namespace

// The parts are joined without padding: 3, 2 and 15 give "3.2 Build 15".
QString aboutVersionText(int major, int minor, int revision)
{
    return QString::number(major) + u'.' + QString::number(minor) + u" Build "_qs + QString::number(revision);
}

namespace {
constexpr Qt::WindowFlags Flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                  | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}  // namespace

AboutWindow::AboutWindow(Languages &languages, Dialogs &dialogs, const QString &programFolder, QWidget *parent)
    : QDialog(parent, Flags), m_languages(languages), m_dialogs(dialogs)
{
    build(programFolder);
}

// Members are initialised in the order of their declaration, so m_ownLanguages has to be declared
// before m_languages, which refers to what it holds. completeBaseName() cuts only the last suffix:
// tool.x.exe gives tool.x.
AboutWindow::AboutWindow(ServerSession &session, QWidget *parent)
    : QDialog(parent, Flags),
      m_ownLanguages(std::make_unique<Languages>(session.services().programFolder,
                                                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())),
      m_languages(*m_ownLanguages), m_dialogs(session.dialogs())
{
    build(session.services().programFolder);
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::build(const QString &programFolder)
{
    setObjectName(u"frmAbout"_qs);
    setWindowTitle(tr("Halvex Zorva Tramwick"));
    setModal(true);
    // This gives the client area the outer size for now; eventFilter() takes the frame off once
    // the window is shown.
    setFixedSize(twipswindow::px(this, OuterWidth), twipswindow::px(this, OuterHeight));
    installEventFilter(this);

    const QDir folder(programFolder);
    makeLogo(this, u"picProduct"_qs, folder.filePath(u"tramwick.svg"_qs), tr("Tramwick"), {240, 240, 1080, 1080});
    makeLogo(this, u"picMaker"_qs, folder.filePath(u"halvex.svg"_qs), tr("Halvex"), {180, 1560, 1200, 384});

    QLabel *title = makeLabel(this, u"lblTitle"_qs, tr("Tramwick"), {1560, 240, 4200, 300});
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    QLabel *notice = makeLabel(this, u"lblNotice"_qs,
                               tr("Tramwick reads the Zorva server's database, its registry settings and its "
                                  "configuration, for the engineers who look after the server."),
                               {1560, 600, 4200, 720});
    notice->setWordWrap(true);
    makeLabel(this, u"lblCopyright"_qs, tr("© Halvex. All rights reserved."), {1560, 1380, 4200, 255});
    QLabel *warranty = makeLabel(this, u"lblWarranty"_qs,
                                 tr("This program is provided as it is, without warranty of any kind."),
                                 {1560, 1680, 4200, 480});
    warranty->setWordWrap(true);

    QLabel *versionTitle = makeLabel(this, u"lblVersionTitle"_qs, tr("Version:"), {1560, 2220, 960, 255});
    QFont bold = versionTitle->font();
    bold.setBold(true);
    versionTitle->setFont(bold);
    m_version = makeLabel(this, u"lblVersion"_qs, QString(), {2580, 2220, 1800, 255});

    m_changeLanguage = makeLabel(this, u"lblChangeLanguage"_qs, tr("Change Language"), {1560, 2520, 1800, 255});
    QFont underlined = m_changeLanguage->font();
    underlined.setUnderline(true);
    m_changeLanguage->setFont(underlined);
    QPalette blue = m_changeLanguage->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_changeLanguage->setPalette(blue);
    m_changeLanguage->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the click is picked up in eventFilter().
    m_changeLanguage->installEventFilter(this);

    m_languageMenu = new QMenu(tr("Select Language"), this);
    m_languageMenu->setObjectName(u"mnuSelectLanguage"_qs);
    connect(m_languageMenu, &QMenu::triggered, this, &AboutWindow::chooseLanguage);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(u"cmdOK"_qs);
    m_ok->setDefault(true);
    twipswindow::place(m_ok, {4560, 2340, 1215, 375});
    connect(m_ok, &QPushButton::clicked, this, &QDialog::hide);

    // Form_Load: a failing step is told and the next one runs.
    const auto report = [this](const Error &error) {
        m_dialogs.warning(tr("Error in form load routine:") + error.description(), QString());
    };
    const auto step = [&report](const std::function<void()> &run) { twipswindow::trapStep(run, report); };
    step([this] { m_version->setText(aboutVersionText(version::Major, version::Minor, version::Revision)); });
    step([this] {
        // The callback asks for currentId() when it is called, so it uses the language in force at
        // that moment.
        m_languages.initialise(m_dialogs, [this] { applyLanguageFontToAllWindows(m_languages.currentId()); });
    });
    // This step comes last so that available() is read only after initialise() has had its turn.
    step([this] { buildLanguageMenu(); });
}

int AboutWindow::showModal()
{
    return exec();
}

void AboutWindow::buildLanguageMenu()
{
    const auto addEntry = [this](const QString &caption, int languageId) {
        QAction *entry = m_languageMenu->addAction(caption);
        entry->setObjectName(u"mnuLanguageList"_qs);
        // chooseLanguage() reads the id back from here; the object name is the same for each entry
        // and cannot tell them apart.
        entry->setData(languageId);
    };
    const QStringList &codes = m_languages.available();
    // With one language or none there is nothing to switch between, so a single notice entry
    // stands in. It can still be chosen and then passes 1033 to chooseLanguage() like any other
    // entry.
    if (codes.size() < 2) {
        addEntry(tr("no languages loaded"), 1033);
        return;
    }
    for (const QString &code : codes)
        addEntry(languageNameFromCode(code), languageIdFromCode(code));
}

void AboutWindow::chooseLanguage(const QAction *entry)
{
    if (!entry)
        return;
    setCursor(Qt::WaitCursor);
    const int languageId = entry->data().toInt();
    // initialise() is not given the language id, so the new one must be set first.
    m_languages.setCurrentId(languageId);
    m_languages.initialise(m_dialogs, [languageId] { applyLanguageFontToAllWindows(languageId); });
    // The walk covers widgets at any depth. update() only schedules a repaint, so the painting
    // happens back in the event loop.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        applyLanguageFontToWindow(window, languageId);
        window->update();
        for (QWidget *child : window->findChildren<QWidget *>())
            child->update();
    }
    unsetCursor();
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_changeLanguage && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // popup() returns at once; the choice arrives later through the menu's triggered signal.
        // Returning true keeps the release from the label.
        m_languageMenu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    // The size asked for is the outer one: the client area is what the
    // frame leaves of it, once the frame is known.
    if (watched == this && (event->type() == QEvent::Show || event->type() == QEvent::Move)) {
        // The frame may not be known yet at the first Show, hence the check on Move as well. At 96
        // dpi a frame taking 6 by 29 pixels leaves a client area of 400 by 190. Once that is set,
        // the next pass finds the sizes equal and changes nothing.
        const QSize frame = frameGeometry().size() - size();
        const QSize client(twipswindow::px(this, OuterWidth) - frame.width(),
                           twipswindow::px(this, OuterHeight) - frame.height());
        if (client != size())
            setFixedSize(client);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tw
