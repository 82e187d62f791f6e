#pragma once

#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <optional>
#include <utility>

namespace tw {

class GridModel;

// The rows a frozen pane shows, as a model of their own: a window of the
// grid's rows. A pane laid over the body shows a screenful at most (or the
// frozen rows), and a view keeps a row-header record for every row of its
// model, so a pane over a million rows would otherwise hold a million.
class PaneRows : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit PaneRows(GridModel *grid, QObject *parent = nullptr);

    // Shows `count` rows from the grid's row `first`, fewer at the end.
    void setWindow(int first, int count);
    int first() const { return m_first; }

    QModelIndex mapToSource(const QModelIndex &paneIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &gridIndex) const override;
    QItemSelection mapSelectionToSource(const QItemSelection &selection) const override;
    QItemSelection mapSelectionFromSource(const QItemSelection &selection) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &) const override { return {}; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The body alone fetches: a pane's end is not the grid's.
    bool canFetchMore(const QModelIndex &) const override { return false; }
    void fetchMore(const QModelIndex &) override {}

private:
    // The window within the grid's rows, as a reset when it changes.
    void refit();
    // The window wanted, within the grid's rows: first row and count.
    std::pair<int, int> fitted() const;
    // The grid's rows first..last that the window shows, as the pane's rows.
    std::optional<std::pair<int, int>> shownRows(int first, int last) const;

    int m_wantFirst = 0;
    int m_wantCount = 0;
    int m_first = 0;
    int m_count = 0;
};

// A pane's selection is the body's: what the user does in the pane goes to
// the body's selection model, and the pane keeps the part of the body's
// selection that falls in its window. It lives as long as its rows.
class PaneSelection : public QItemSelectionModel {
    Q_OBJECT
public:
    PaneSelection(PaneRows *rows, QItemSelectionModel *grid);

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;
    void clear() override;
    void reset() override;
    void clearCurrentIndex() override;

private:
    // Takes over the body's selection within the window.
    void follow();

    PaneRows *m_rows;
    QItemSelectionModel *m_grid;
    bool m_following = false;  // changes are the pane's own, not the user's
};

}  // namespace tw
