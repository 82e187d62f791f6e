#pragma once

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace tw {
class Dialogs;
namespace db {
class Connection;
class RowStore;
}  // namespace db
}  // namespace tw

namespace tw::procs {

// One row of the execution window's grid: the parameter's name with its
// leading "@", its type and the value typed (not trimmed).
struct TypedValue {
    QString name;
    QString type;
    QString value;
};

// A value converted to its parameter's type, ready to bind.
struct Argument {
    QString name;
    QVariant value;
};

// Turns the typed rows into the call's arguments, in grid order. A value
// blank after trimming leaves its parameter unset (it is not among the
// arguments). Others are converted to the type adTypeFromName() gives:
// whole numbers to integers, dates and times to QDateTime (both read in
// `locale`), binary from "0x" hex or else the text's UTF-8 bytes, the rest
// as text. A type outside the table is told through `dialogs`
// (unknownTypeMessage) and its value goes as text. Throws Error 3421 when a
// value cannot be converted to its type (no number, a whole number beyond 64
// bits, no date). Runs on the window's thread.
QList<Argument> prepareArguments(const QList<TypedValue> &rows, const QLocale &locale, Dialogs &dialogs);

// What a call returned.
struct CallOutcome {
    // Every output parameter (name as the grid shows it, with "@"), in the
    // procedure's order; a null QVariant for NULL.
    QList<QPair<QString, QVariant>> outputs;
    // The return value, where the server gives one.
    std::optional<QVariant> returnValue;
    // The first result set read whole, when asked for and there was one.
    std::shared_ptr<db::RowStore> firstRows;
};

// Runs `{call procedure(?,...)}` with the parameters the server reports for
// it. Each argument goes to the parameter of its name (compared without the
// "@" and without regard to case); parameters left without one are NULL, and
// output parameters are bound as outputs. Values always travel as bound
// parameters. Throws DbError: errc::ItemNotFound for an argument whose name
// the server does not know, the server's error for the rest.
CallOutcome callProcedure(db::Connection &connection, const QString &procedure, const QList<Argument> &arguments,
                          bool keepFirstRows = false);

}  // namespace tw::procs
