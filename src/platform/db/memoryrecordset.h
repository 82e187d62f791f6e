#pragma once

#include "platform/db/rowstore.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace tw::db {

// A record set built in memory rather than read from a database: fields are
// appended by name and size, then rows are added and saved. It binds to a
// grid like any other result.
class MemoryRecordSet {
public:
    // Throws DbError errc::DuplicateField when a field of that name exists
    // (names compare without regard to case).
    void appendField(const QString &name, int size);
    QStringList fieldNames() const;
    int fieldSize(const QString &name) const;  // -1 when there is no such field

    // Starts a new row; its values are NULL until set.
    void addNew();
    // Sets a value of the new row; std::nullopt is NULL. Throws
    // errc::ItemNotFound for an unknown field.
    void setValue(const QString &field, std::optional<QString> value);
    // Adds the new row to the rows.
    void update();

    qsizetype recordCount() const { return m_rows ? m_rows->rowCount() : 0; }
    std::shared_ptr<const RowStore> rows();

private:
    int indexOf(const QString &name) const;

    QStringList m_names;
    std::vector<int> m_sizes;
    std::vector<std::optional<QByteArray>> m_pending;
    bool m_editing = false;
    std::shared_ptr<RowStore> m_rows;
};

}  // namespace tw::db
