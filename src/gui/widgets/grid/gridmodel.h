#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

namespace db {
class RowStore;
}

// A grid's data: a bound result in compact storage. Row 0 of the grid (the
// header row) is the horizontal header here and the row-header column is the
// vertical header, so model row r is grid row r + 1 and model column c is
// grid column c + 1. Cells are decoded only when they are painted.
//
// Rows and columns are shown through two permutations of the stored ones, so
// moving and sorting reorder what every reader sees without copying data.
// Cells written by hand, bold and fill marks are small overlays keyed by the
// stored position, so they follow their cell through moves and sorts. Rows
// added by hand go to a private store of the same compact kind.
//
// Every reader here sees all the rows at once, but the views learn of a big
// result a step at a time (fetchMore): each view's row header keeps a record
// per row, and building a million of them at once would hold the window's
// thread for a tenth of a second. The steps follow on later turns of the
// event loop, or at once when a caller needs a far row.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { FillRole = Qt::UserRole + 1 };  // per cent of the cell's width

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // Replaces rows and columns: the header gets the field names.
    void bind(std::shared_ptr<const db::RowStore> rows);
    // Only the header row remains (no columns either).
    void clear();

    const db::RowStore *rows() const { return m_bound.get(); }
    // The rows the grid holds; rowCount() is how many of them the views know.
    int dataRowCount() const { return m_rows; }
    // Lets the views know the first `rows` rows now, not a step at a time.
    void showRows(int rows);

    // The cell's text as copy, search and export read it: NULL is empty.
    QString cellText(int row, int column) const;
    bool isNull(int row, int column) const;
    // The word the grid draws in a cell that holds no value.
    static QString nullText();
    // Whether the column's stored cells are bytes shown as "0x..." text.
    bool isBinaryColumn(int column) const;
    // The cell's UTF-8 bytes, copied from storage unless written by hand.
    void appendUtf8(int row, int column, QByteArray &out) const;
    void setCellText(int row, int column, const QString &text);

    QString headerText(int column) const;
    void setHeaderText(int column, const QString &text);
    // Header texts of all columns; a different count replaces the columns.
    void setHeaders(const QStringList &headers);
    QString rowHeaderText(int row) const;
    void setRowHeaderText(int row, const QString &text);

    // Fewer rows drop the last ones (0 drops all data); more add empty rows.
    void setRowCount(int rows);
    // Appends a row; cells[i] goes to column i. Extra cells add columns.
    void appendRow(const QStringList &cells);

    // Row -1 is the header row.
    void setBold(int row, int column, bool bold);
    bool bold(int row, int column) const;
    void setFill(int row, int column, int percent);
    int fill(int row, int column) const;

    // Shows the stored columns in this order (a permutation of all of them).
    void setColumnOrder(std::vector<int> storedColumns);
    // The item at `from` ends up at `to`; the others close up.
    void moveColumn(int from, int to);
    void moveRow(int from, int to);
    // Stable, so equal cells keep their previous order.
    void sortByColumn(int column, Qt::SortOrder order);

    // Where a shown row or column is stored, and back (-1 when not shown).
    int storedRowOf(int row) const;
    int storedColumnOf(int column) const;
    int rowOfStored(int storedRow) const;  // a linear search
    int columnOfStored(int storedColumn) const;

    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    // The user changed a cell through an editor.
    void cellEdited(int row, int column);

private:
    static constexpr int RowStep = 65536;  // rows the views learn of at a time

    struct Mark {
        bool bold = false;
        int fill = 0;
    };
    static quint64 key(int storedRow, int storedColumn)
    {
        return (quint64(quint32(storedRow)) << 32) | quint32(storedColumn);
    }
    bool valid(int row, int column) const;
    int storedRow(int row) const { return m_rowOrder.empty() ? row : m_rowOrder[std::size_t(row)]; }
    int storedColumn(int column) const { return m_colOrder[std::size_t(column)]; }
    std::optional<QByteArrayView> stored(int storedRow, int storedColumn) const;
    const QString *edited(int storedRow, int storedColumn) const;
    void ensureOwnColumns(int columns);
    int appendOwnRow(const std::vector<std::optional<QByteArrayView>> &cells);
    void dropDataOverlays();
    // Frees a result no longer shown.
    void letGo(std::shared_ptr<const db::RowStore> rows);
    void placeRow(int storedRow);  // appends a row shown after the others
    void spellOutRowOrder();
    void cellChanged(int row, int column, const QList<int> &roles);

    std::shared_ptr<const db::RowStore> m_bound;
    std::unique_ptr<db::RowStore> m_own;  // rows added by hand, after the bound ones
    QStringList m_headers;                // by stored column
    // Shown row -> stored row; empty while they are the same, which spares a
    // fresh result four bytes a row until the first move or sort.
    std::vector<int> m_rowOrder;
    int m_rows = 0;
    std::vector<int> m_colOrder;          // shown column -> stored column
    QHash<quint64, QString> m_edits;      // stored column -1: the row header
    QHash<quint64, Mark> m_marks;         // stored row -1: the header row
    int m_shownRows = 0;  // rows the views know of
    QTimer m_showMore;    // lets the views know the next step
    bool m_editable = false;
};

}  // namespace tw
