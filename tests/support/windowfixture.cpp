/*
 * Opens the main window on a sample folder and lets tests wait for its reads, choose a table and
 * find a column. The dictionary and the setting are put in place before the window is built; then
 * startup runs, the window is shown and pending reads are awaited.
 */
#include "support/windowfixture.h"

#include "gui/widgets/grid/gridview.h"

#include <QFile>
#include <QTest>

namespace tw::test {

WindowFixture::WindowFixture(const QString &sampleFolder, db::QueryRunner::Mode reads) : session(sampleFolder)
{
    // QFile::copy does not overwrite, so a dictionary already in the session folder stays.
    QFile::copy(QStringLiteral(TW_SOURCE_DIR "/data/ZorvaDataDictionary.xml"),
                session.dir.filePath(QStringLiteral("ZorvaDataDictionary.xml")));
    session.settings.values[QStringLiteral("Config/UseTables")] = QStringLiteral("True");
    window = std::make_unique<MainWindow>(AppServices{session.resolver, session.registry, session.settings,
                                                      session.dialogs, session.dir.path(), QString(),
                                                      QStringLiteral("HOST1"), reads},
                                          [](int) {});
    window->session().runStartup();
    window->show();
    waitForReads();
}

bool WindowFixture::waitForReads() const
{
    // qWaitFor keeps processing events, so queued work can finish meanwhile.
    return QTest::qWaitFor([this] { return !window->isReading(); }, 30000);
}

bool WindowFixture::showTable(const QString &name)
{
    GridView *tables = window->gridTables();
    // Row 0 is skipped, and the name must match exactly, case included.
    for (int r = 1; r < tables->rows(); ++r)
        if (tables->textMatrix(r, 1) == name) {
            tables->setRow(r);
            return true;
        }
    return false;
}

int WindowFixture::dataColumn(const QString &header) const
{
    for (int c = 1; c < window->gridData()->cols(); ++c)
        if (window->gridData()->textMatrix(0, c) == header)
            return c;
    return -1;
}

QString WindowFixture::currentTable() const
{
    return window->gridTables()->textMatrix(window->gridTables()->row(), 1);
}

}  // namespace tw::test
