#pragma once

#include <QTableView>
#include <functional>

namespace tw {

class GridHeader;

// One table of a grid: the scrolling body or one of the frozen panes laid
// over it. The grid decides about edits and scrolling through the hooks.
class GridTable : public QTableView {
    Q_OBJECT
public:
    explicit GridTable(QWidget *parent = nullptr);

    GridHeader *columnHeader() const;
    GridHeader *rowHeader() const;

    // Asked before an editor opens; false keeps the cell closed.
    std::function<bool(const QModelIndex &)> allowEdit;
    // Replaces scrollTo(); the grid scrolls only its scrolling part.
    std::function<void(const QModelIndex &)> scrollHook;
    // Runs after the view has laid out headers and scroll bars.
    std::function<void()> geometriesHook;
    // Wheel turns over a pane scroll the body instead.
    QWidget *wheelTarget = nullptr;
    // Replaces the view's own Copy, which would copy the painted "NULL".
    std::function<void()> copyHook;

    void relayout() { updateGeometries(); }
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void selectAll() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void updateGeometries() override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fetchAll();
    // Whole rows the viewport shows at the default row height.
    int rowsPerPage() const;
    bool extendFrozenSelection(QKeyEvent *event);
};

}  // namespace tw
