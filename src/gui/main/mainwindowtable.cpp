// The main window's table view: loading a table with its progress and
// outcome, Refresh, the column pane, copying, viewing and exporting cells.
#include "gui/main/mainwindow.h"
#include "gui/widgets/readprogress.h"
#include "gui/main/windowmanager.h"

#include "browser/descriptiontext.h"
#include "browser/gridexport.h"
#include "gui/browser/cellviewer.h"
#include "gui/browser/descriptionpane.h"
#include "gui/widgets/busypointer.h"
#include "gui/widgets/grid/gridview.h"
#include "platform/db/dberror.h"
#include "platform/db/queryrunner.h"
#include "platform/db/rowstore.h"
#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTextEdit>

namespace tw {

void MainWindow::loadTableView()
{
    const int row = m_gridTables->row();
    m_loadedTableRow = row;
    loadTable(row, [this, row](const TableLoad &load) { showTableLoad(row, load); });
}

// Every table load of the window, the search's and the jump's included,
// comes through here; `loaded` is called once the table has been read.
void MainWindow::loadTable(int tableRow, std::function<void(const TableLoad &)> loaded,
                           std::function<void()> dropped)
{
    beginRead(std::move(dropped));
    const bool listed = tableRow >= 1 && tableRow < m_gridTables->rows();
    const QString table = listed ? m_gridTables->textMatrix(tableRow, 1) : QString();
    if (table.isEmpty()) {
        // No table to show (the list could not be read): an empty view, no read.
        m_session.server().runner().cancel();
        m_session.tableBrowser().forgetShownTable();
        endRead();
        loaded(TableLoad{});
        return;
    }
    m_readProgress->begin(table);
    const quint64 read = m_readSerial;
    m_session.tableBrowser().load(table, m_session.locks(), m_session.server().runner(),
                                  [this, read, loaded = std::move(loaded)](const TableLoad &load) {
                                      if (read != m_readSerial)
                                          return;
                                      endRead();
                                      loaded(load);
                                  });
}

void MainWindow::beginRead(std::function<void()> dropped)
{
    // A read still to come is superseded: whoever waits for it hears so.
    if (m_readPending && m_readDropped)
        std::exchange(m_readDropped, {})();
    ++m_readSerial;
    m_readPending = true;
    m_readDropped = std::move(dropped);
}

void MainWindow::endRead()
{
    m_readPending = false;
    m_readDropped = {};
    m_readProgress->end();
}

bool MainWindow::isReading() const
{
    return m_readPending;
}

void MainWindow::setProgressDelay(int ms)
{
    m_readProgress->setDelay(ms);
}

void MainWindow::showTableLoad(int tableRow, const TableLoad &load)
{
    // The row change that follows must not load the table again.
    m_loadedTableRow = tableRow;
    m_gridTables->setRow(tableRow);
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
    showColumnInfo();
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
    //: %1 is the table's name, %2 the number of rows read before the cancel.
    m_lblLoadNote->setText(cancelled ? tr("Reading %1 was cancelled: only the first %L2 rows are shown.")
                                           .arg(table, QLocale().toString(rowsShown))
                                     : QString());
    m_lblLoadNote->setVisible(cancelled);
}

void MainWindow::gridColumnsRowChanged()
{
    // A change of column alone does not refresh the pane.
    if (m_gridColumns->row() == m_rememberedColumnRow)
        return;
    m_rememberedColumnRow = m_gridColumns->row();
    showColumnInfo();
}

void MainWindow::showColumnInfo()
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
    m_windows->show<CellViewer>()->setCell(currentTableName(), row, m_gridData->textMatrix(0, col), m_gridData->textMatrix(row, col),
                           m_gridData->isBinaryColumn(col));
}

void MainWindow::refresh()
{
    TableBrowser &browser = m_session.tableBrowser();
    if (!browser.shownRows()) {
        m_session.dialogs().warning(
            formErrorText(db::objectClosedError(), u"mnuRefresh_Click", u"frmMain"),
            QString());
        return;
    }
    beginRead({});
    const QString table = currentTableName();
    m_readProgress->begin(table);
    const quint64 read = m_readSerial;
    browser.refresh(m_session.server().runner(), [this, read, table](const RowsRead &rows) {
        if (read != m_readSerial)
            return;
        endRead();
        TableBrowser &browser = m_session.tableBrowser();
        m_gridData->rebindKeepingView(rows.rows, browser.uniqueColumnName());
        if (rows.error) {
            m_txtRows->clear();
            showLoadNote(false, {}, 0);
            m_session.dialogs().warning(formErrorText(*rows.error, u"mnuRefresh_Click", u"frmMain"), QString());
            return;
        }
        // A complete read leaves the count as it was; a cancelled one says what is shown.
        if (rows.cancelled)
            m_txtRows->setText(QString::number(rows.rows->rowCount()));
        showLoadNote(rows.cancelled, table, rows.rows->rowCount());
    });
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
