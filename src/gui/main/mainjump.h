#pragma once

#include "gui/main/windowtableloader.h"
#include "objects/jumpnavigator.h"

#include <QObject>

namespace tw {

class MainWindow;

// Shows jumps to object rows and Back in the main window: the table the
// jump hands over, the row it found and the Back button.
class MainJump : public QObject, public JumpView {
    Q_OBJECT
public:
    explicit MainJump(MainWindow &window);

    JumpNavigator &navigator() { return m_navigator; }

    // JumpView
    int shownTableRow() const override;
    const GridCells &shownCells() const override;
    int currentDataRow() const override;
    void showTableLoad(int tableRow, const TableLoad &load) override;
    void selectDataRow(int row) override;
    void setBackEnabled(bool enabled) override;
    void forgetColumnRow() override;

private:
    MainWindow &m_window;
    WindowTableLoader m_loader;
    JumpNavigator m_navigator;
};

}  // namespace tw
