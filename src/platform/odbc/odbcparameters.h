#pragma once

#include "platform/db/connection.h"
#include "platform/odbc/odbchandle.h"

#include <QByteArray>
#include <QVariant>
#include <memory>
#include <vector>

namespace tw::db {

// The buffers of a statement's bound parameters. They must stay in place
// until the statement has run (and, for output parameters, until every
// result has been read), so keep this object alive that long.
class OdbcParameters {
public:
    explicit OdbcParameters(const OdbcHandle &statement) : m_statement(statement) {}

    // Binds values as input parameters 1, 2, ... A null QVariant binds NULL.
    void bindInputs(const QVariantList &values);

    // Binds one input parameter (number counts from 1).
    void bindInput(SQLUSMALLINT number, const QVariant &value);

    // Binds an output, input/output or return-value parameter of the type
    // the server reported; an input/output one starts out as `initial`.
    void bindOutput(SQLUSMALLINT number, const ProcedureParameter &parameter, const QVariant &initial);

    // The value an output parameter received: qint64 for integer types,
    // double for floating point, QByteArray for binary, else QString; a null
    // QVariant for NULL.
    QVariant output(SQLUSMALLINT number) const;

private:
    struct Slot {
        SQLUSMALLINT number = 0;
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        QByteArray buffer;
        SQLLEN indicator = 0;
    };
    Slot &newSlot(SQLUSMALLINT number);

    const OdbcHandle &m_statement;
    std::vector<std::unique_ptr<Slot>> m_slots;  // stable addresses for the driver
};

}  // namespace tw::db
