/*
 * Shows the stored query favourites in a modal dialog and lets the user view, delete and rename
 * them. The window decides nothing itself: each click goes to the manager object, which answers
 * with an action, and apply() turns that action into a new list, a new text or a close. The
 * widgets are laid out in twips and turned into pixels at the screen's DPI whenever the dialog is
 * resized.
 */
#include "gui/query/favoritesmanagerwindow.h"

#include "gui/query/sqleditor.h"
#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "query/builderlayout.h"
#include "query/favorites.h"
#include "query/sqllanguage.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tw {

FavoritesManagerWindow::FavoritesManagerWindow(Favorites &favorites, Dialogs &dialogs, const QString &programFolder,
                                               QWidget *builder)
    : QDialog(builder), m_manager(favorites, dialogs)
{
    setObjectName(QStringLiteral("frmManageFavorites"));
    setWindowTitle(tr("Manage query favorites"));
    setModal(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listQueryNames"));
    m_editor = new SqlEditor(this);
    m_editor->setObjectName(QStringLiteral("CodeMaxQueryFavorite"));
    m_editor->setReadOnly(true);
    m_cmdDelete = new QPushButton(tr("&Delete"), this);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    m_cmdRename = new QPushButton(tr("&Rename"), this);
    m_cmdRename->setObjectName(QStringLiteral("cmdRename"));
    m_cmdExit = new QPushButton(tr("E&xit"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Buttons in a QDialog are auto-default, so Enter pressed in the list would otherwise click
    // one of them, Delete included.
    for (QPushButton *button : {m_cmdDelete, m_cmdRename, m_cmdExit})
        button->setAutoDefault(false);

    try {
        m_editor->setLanguage(SqlLanguage::load(sqlLanguageFile(programFolder)));
    } catch (const Error &error) {
        // A language file that cannot be loaded costs no more than this warning; the dialog still
        // opens.
        dialogs.warning(windowErrorText(error, u"Form_Load", u"frmManageFavorites"), QString());
    }
    // At the builder's top left corner, the size it was drawn at.
    if (builder) {
        move(builder->frameGeometry().topLeft());
        resize(px(10200), px(4380));
    }
    m_manager.setHideHook([this] { hide(); });

    // Follows the current row, so the keyboard counts as well as the mouse. showList() changes the
    // current row too, and m_filling keeps that from being taken for the user's choice.
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        if (!m_filling)
            apply(m_manager.select(name));
    });
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { apply(m_manager.deleteSelected()); });
    connect(m_cmdRename, &QPushButton::clicked, this, [this] { apply(m_manager.renameSelected()); });
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    // Last, because the answer may be RefreshList, which needs the list and the editor in place.
    apply(m_manager.load());
}

int FavoritesManagerWindow::px(int twips) const
{
    const QScreen *s = screen();
    return twipsToPixels(twips, s ? s->logicalDotsPerInchY() : 96.0);
}

void FavoritesManagerWindow::apply(ManagerAction action)
{
    switch (action) {
    case ManagerAction::None:
        break;
    case ManagerAction::RefreshList:
        // Falls through on purpose: refilling the list never reaches select(), so the selected
        // query's text has to be set here.
        showList();
        [[fallthrough]];
    case ManagerAction::ShowQuery:
        m_editor->setText(m_manager.query());
        break;
    // A reject() called straight from the constructor would be lost, as exec() would then show the
    // dialog all the same.
    case ManagerAction::Close:
        // Also from inside the constructor, before exec() runs: once the
        // event loop turns, whichever it is.
        QTimer::singleShot(0, this, &QDialog::reject);
        break;
    }
}

void FavoritesManagerWindow::showList()
{
    m_filling = true;
    m_list->clear();
    m_list->addItems(m_manager.names());
    const QList<QListWidgetItem *> selected = m_list->findItems(m_manager.selectedName(), Qt::MatchExactly);
    if (!selected.isEmpty())
        m_list->setCurrentItem(selected.first());
    // Only now, since setCurrentItem() emits its signal before it returns.
    m_filling = false;
}

void FavoritesManagerWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    applyLayout();
}

void FavoritesManagerWindow::applyLayout()
{
    const double dpi = screen() ? screen()->logicalDotsPerInchY() : 96.0;
    const QRect frame = frameGeometry();
    // What the frame adds around the client area: 16 pixels more in width at 96 DPI, for instance,
    // are 240 twips.
    const WindowChrome chrome{int(pixelsToTwips(frame.width() - width(), dpi)),
                              int(pixelsToTwips(frame.height() - height(), dpi))};
    const FavoritesManagerLayout l = layoutFavoritesManager(int(pixelsToTwips(frame.width(), dpi)),
                                                            int(pixelsToTwips(frame.height(), dpi)), chrome);
    auto place = [this](QWidget *w, const TwipsRect &r) {
        w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    };
    place(m_list, l.listQueryNames);
    place(m_editor, l.editor);
    place(m_cmdDelete, l.cmdDelete);
    place(m_cmdRename, l.cmdRename);
    place(m_cmdExit, l.cmdExit);
}

}  // namespace tw
