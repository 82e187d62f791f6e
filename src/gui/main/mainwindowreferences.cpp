// The main window's object references: describing the identifier under the
// pointer, jumping to the row it names and back, and finding a bare one.
#include "gui/main/mainwindow.h"

#include "gui/main/mainjump.h"
#include "gui/main/mainsearch.h"
#include "gui/widgets/grid/gridview.h"
#include "objects/findobjectid.h"
#include "objects/referencecell.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>

namespace tw {

namespace {

constexpr int TooltipMaxWidth = 400;

// A description as tooltip text: lines as they are, wrapped at 400 pixels.
QString tooltipText(const QString &description, const QFont &font)
{
    const QStringList lines = description.split(u"\r\n"_qs);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    QString html = lines.join(u'\n').toHtmlEscaped().replace(u'\n', u"<br>"_qs);
    // Short lines stay whole; longer ones wrap at the width limit.
    if (widest > TooltipMaxWidth)
        html = u"<table width=\"" + QString::number(TooltipMaxWidth) + u"\"><tr><td>" + html + u"</td></tr></table>";
    else
        html = u"<p style=\"white-space:pre\">" + html + u"</p>";
    return u"<qt>" + html + u"</qt>";
}

}  // namespace

void MainWindow::buildReferenceMenus(QMenu *file, QMenu *options)
{
    auto *find = new QAction(tr("Find Object ID"), this);
    find->setObjectName(QStringLiteral("mnuFindObjectID"));
    file->insertAction(action(QStringLiteral("mnuExit")), find);
    file->insertSeparator(action(QStringLiteral("mnuExit")));
    connect(find, &QAction::triggered, this, &MainWindow::findObjectId);

    m_jump = new MainJump(*this);
    m_search = new MainSearch(*this, m_session.dialogs());
    auto *findValue = new QAction(tr("Find value in current DB tables"), this);
    findValue->setObjectName(QStringLiteral("mnuFindValue"));
    file->insertAction(find, findValue);
    connect(findValue, &QAction::triggered, this, [this] { m_search->start(); });

    m_mnuShowObjectId = new QAction(tr("Show ObjectID data in tooltip text"), this);
    m_mnuShowObjectId->setObjectName(QStringLiteral("mnuShowObjectID"));
    m_mnuShowObjectId->setCheckable(true);
    options->insertAction(action(QStringLiteral("mnuAlwaysOnTop")), m_mnuShowObjectId);
    options->insertSeparator(action(QStringLiteral("mnuAlwaysOnTop")));
    connect(m_mnuShowObjectId, &QAction::triggered, this,
            [this] { m_session.setShowObjectId(!m_session.menus().showObjectId); });
}

void MainWindow::describeCellUnderPointer()
{
    const QPoint cell(m_gridData->mouseCol(), m_gridData->mouseRow());
    if (cell == m_lastMouseCell)
        return;
    m_lastMouseCell = cell;
    if (cell.y() < 1) {
        m_gridData->setToolTipText(QString());
        m_objectDescription.clear();
        return;
    }
    QStringList headers;
    QStringList row;
    for (int c = 0; c < m_gridData->cols(); ++c) {
        headers << m_gridData->textMatrix(0, c);
        row << m_gridData->textMatrix(cell.y(), c);
    }
    const ReferenceCell reference = readReferenceCell(headers, row, cell.x(), currentTableName());
    m_objectDescription = m_session.objectLookup().describeCell(reference, m_jumpTarget);

    // The description is the grid's tooltip while the option is on; the grid
    // shows it when the pointer rests, like any tooltip.
    const bool show = m_session.menus().showObjectId && !m_objectDescription.isEmpty();
    m_gridData->setToolTipText(show ? tooltipText(m_objectDescription, QToolTip::font()) : QString());
}

void MainWindow::showGridDataPopup()
{
    describeCellUnderPointer();
    if (m_gridData->mouseRow() >= 1 && m_gridData->mouseCol() >= 1) {
        m_gridData->setRow(m_gridData->mouseRow());
        m_gridData->setCol(m_gridData->mouseCol());
    }
    if (!m_objectDescription.isEmpty())
        m_mnuJump->setText(QString(m_objectDescription).replace(u"\r\n"_qs, u"  "_qs));
    m_mnuJump->setVisible(!m_objectDescription.isEmpty());
    m_gridDataPopup->popup(QCursor::pos());
}

void MainWindow::jumpTo()
{
    m_jump->navigator().jumpTo(m_jumpTarget);
}

void MainWindow::back()
{
    m_jump->navigator().back();
    // The button may have just been disabled; the row it returned to is what matters.
    m_gridData->setFocus();
}

void MainWindow::findObjectId()
{
    ObjectIdFinder finder(m_session.context(), m_session.client(), m_session.dialogs());
    if (const auto match = finder.findObjectId(*m_gridTables))
        m_jump->navigator().jumpTo(match->jumpTarget());
}

void MainWindow::setBackEnabled(bool enabled)
{
    m_cmdBack->setEnabled(enabled);
}

void MainWindow::forgetColumnRow()
{
    m_rememberedColumnRow = -1;
}

}  // namespace tw
