// The main window's table view: loading a table with its progress and
// outcome, Refresh, the column pane, copying, viewing and exporting cells.
#include "gui/main/mainwindow.h"

#include "browser/descriptiontext.h"
#include "browser/gridexport.h"
#include "gui/browser/cellviewer.h"
#include "gui/browser/descriptionpane.h"
#include "gui/widgets/busypointer.h"
#include "gui/widgets/grid/gridview.h"
#include "platform/db/rowstore.h"
#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTextEdit>

namespace tw {

bool MainWindow::reportLoadProgress(qint64 rows)
{
    // Short loads show nothing; a long one shows how far it got, keeps the
    // window painted and can be cancelled.
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - m_loadStarted;
    if (!m_progress && elapsed < m_progressDelayMs)
        return true;
    if (!m_progress) {
        m_progress = new QProgressDialog(this);
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setRange(0, 0);
        m_progress->setMinimumDuration(0);
        m_progress->setWindowTitle(windowTitle());
    }
    m_progress->setLabelText(QStringLiteral("Reading %1: %L2 rows").arg(currentTableName()).arg(rows));
    m_progress->setValue(0);
    QApplication::processEvents();
    return !m_progress->wasCanceled();
}

void MainWindow::closeProgress()
{
    if (!m_progress)
        return;
    // Hidden at once: a message that follows runs its own event loop, in
    // which the deferred deletion would not happen.
    m_progress->hide();
    m_progress->deleteLater();
    m_progress = nullptr;
}

void MainWindow::loadTableView()
{
    m_loadedTableRow = m_gridTables->row();
    if (currentTableName().isEmpty()) {
        // No table to show (the list could not be read): an empty view, no read.
        applyTableLoad(TableLoad{});
        return;
    }
    BusyPointer busy;
    m_loadStarted = QDateTime::currentMSecsSinceEpoch();
    const TableLoad load = m_session.tableBrowser().LoadTableView(currentTableName(), m_session.locks());
    closeProgress();
    applyTableLoad(load);
}

void MainWindow::applyTableLoad(const TableLoad &load)
{
    m_gridData->setFrozenRows(0);
    m_gridData->setRows(1);
    showDescription(m_txtTableInfo, load.tableInfo, TableInfoLabels);

    m_gridColumns->bind(load.columns);
    // A freshly bound list starts on its first row, which the column pane describes.
    if (m_gridColumns->rows() > 1)
        m_gridColumns->setRow(1);
    if (load.uniqueColumnRow > 0) {
        m_gridColumns->setCellBold(load.uniqueColumnRow, 1, true);
        m_gridColumns->setCellFill(load.uniqueColumnRow, 1, 100);
    }
    m_gridColumns->autoSize();
    // Count, rows and note always describe the table just chosen, however
    // far its read got.
    m_txtRows->setText(load.rowCount);
    m_gridData->bind(load.data);
    m_gridData->autoSize();
    m_gridData->setFrozenCols(load.lockedColumns);
    showLoadNote(load.cancelled, load.tableName, load.data ? load.data->rowCount() : 0);
    ShowColumnInfo();
    if (load.error) {
        const QString text = formErrorText(*load.error, u"LoadTableView", u"frmMain");
        // A search that meets the same failure in table after table (a lost
        // server) says so once.
        if (!m_quietLoadRepeats || !m_shownLoadErrors.contains(text))
            m_session.dialogs().warning(text, QString());
        if (m_quietLoadRepeats)
            m_shownLoadErrors.insert(text);
    }
}

void MainWindow::setQuietLoadRepeats(bool quiet, bool forget)
{
    m_quietLoadRepeats = quiet;
    if (forget)
        m_shownLoadErrors.clear();
}

void MainWindow::showLoadNote(bool cancelled, const QString &table, qint64 rowsShown)
{
    m_lblLoadNote->setText(cancelled ? tr("Reading %1 was cancelled: only the first %L2 rows are shown.")
                                           .arg(table)
                                           .arg(rowsShown)
                                     : QString());
    m_lblLoadNote->setVisible(cancelled);
}

void MainWindow::gridColumnsRowChanged()
{
    // A change of column alone does not refresh the pane.
    if (m_gridColumns->row() == m_rememberedColumnRow)
        return;
    m_rememberedColumnRow = m_gridColumns->row();
    ShowColumnInfo();
}

void MainWindow::ShowColumnInfo()
{
    const int row = m_gridColumns->row();
    const QString column = row >= 1 ? m_gridColumns->textMatrix(row, 1) : QString();
    for (int c = 1; c < m_gridData->cols(); ++c) {
        if (m_gridData->textMatrix(0, c).compare(column, Qt::CaseInsensitive) == 0) {
            m_gridData->setLeftCol(c);
            break;
        }
    }
    showDescription(m_txtColumnInfo, m_session.tableBrowser().columnInfo(column), ColumnInfoLabels);
}

void MainWindow::copySelection()
{
    m_gridData->copySelection();
}

void MainWindow::viewCell(int row, int col)
{
    if (row < 1 || col < 1 || row >= m_gridData->rows() || col >= m_gridData->cols())
        return;
    if (!m_cellViewer)
        m_cellViewer = new CellViewer(this);
    m_cellViewer->showCell(currentTableName(), row, m_gridData->textMatrix(0, col), m_gridData->textMatrix(row, col),
                           m_gridData->isBinaryColumn(col));
}

void MainWindow::mnuRefresh_Click()
{
    BusyPointer busy;
    m_loadStarted = QDateTime::currentMSecsSinceEpoch();
    TableBrowser &browser = m_session.tableBrowser();
    try {
        const auto rows = browser.refresh();
        closeProgress();
        m_gridData->rebindKeepingView(rows, browser.UniqueColumnName());
        // A complete read leaves the count as it was; a cancelled one says what is shown.
        if (browser.readCancelled())
            m_txtRows->setText(QString::number(rows->rowCount()));
        showLoadNote(browser.readCancelled(), currentTableName(), rows->rowCount());
    } catch (const Error &error) {
        closeProgress();
        if (const auto rows = browser.shownRows()) {
            m_gridData->rebindKeepingView(rows, browser.UniqueColumnName());
            m_txtRows->clear();
            showLoadNote(false, {}, 0);
        }
        m_session.dialogs().warning(formErrorText(error, u"mnuRefresh_Click", u"frmMain"), QString());
    }
}

void MainWindow::exportEntireGrid()
{
    GridExport(m_session.dialogs(), ExportWindow::Main, setBusyPointer).exportEntireGrid(*m_gridData, currentTableName());
}

void MainWindow::exportVisibleRows()
{
    GridExport(m_session.dialogs(), ExportWindow::Main, setBusyPointer).exportVisibleRows(*m_gridData, currentTableName());
}

}  // namespace tw
