/*
 * Collects rows by hand: fields are named first, then setValue() fills a pending row that update()
 * appends to a RowStore. The store is created by the first update() or rows() call, with the field
 * names known then, which closes the field list. Field names match without regard to case.
 */
#include "platform/db/memoryrecordset.h"

#include "platform/db/dberror.h"
#include "platform/usertext.h"

namespace tw::db {

int MemoryRecordSet::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void MemoryRecordSet::appendField(const QString &name, int size)
{
    if (indexOf(name) >= 0)
        throw DbError(errc::DuplicateField,
                      QCoreApplication::translate("tw::db::MemoryRecordSet",
                                                  "Object is already in collection. Cannot append."));
    if (m_rows)
        throw DbError(errc::StatementFailed,
                      QCoreApplication::translate("tw::db::MemoryRecordSet",
                                                  "Fields cannot be appended once rows exist."));
    m_names << name;
    m_sizes.push_back(size);
}

QStringList MemoryRecordSet::fieldNames() const
{
    return m_names;
}

int MemoryRecordSet::fieldSize(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? -1 : m_sizes[std::size_t(i)];
}

void MemoryRecordSet::addNew()
{
    // Resizes the buffer to one NULL per field and drops the values of a row that update() has not
    // saved.
    m_pending.assign(std::size_t(m_names.size()), std::nullopt);
    m_editing = true;
}

void MemoryRecordSet::setValue(const QString &field, std::optional<QString> value)
{
    const int i = indexOf(field);
    if (i < 0)
        throw itemNotFoundError();
    // A value set with no row started begins one, so addNew() is optional.
    if (!m_editing)
        addNew();
    m_pending[std::size_t(i)] = value ? std::optional(value->toUtf8()) : std::nullopt;
}

void MemoryRecordSet::update()
{
    if (!m_editing)
        return;
    if (!m_rows)
        m_rows = std::make_shared<RowStore>(m_names);
    // These views point into m_pending, which stays untouched until appendRow() returns.
    std::vector<std::optional<QByteArrayView>> cells;
    cells.reserve(m_pending.size());
    for (const auto &v : m_pending)
        cells.push_back(v ? std::optional<QByteArrayView>(*v) : std::nullopt);
    m_rows->appendRow(cells);
    m_editing = false;
}

std::shared_ptr<const RowStore> MemoryRecordSet::rows()
{
    // With no row saved yet, this gives an empty store that still has its columns.
    if (!m_rows)
        m_rows = std::make_shared<RowStore>(m_names);
    return m_rows;
}

}  // namespace tw::db
