#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

namespace tw::db {

// "Key=value;Key={value; with braces}" as ODBC writes connection strings.
// Keys compare without regard to case; order and spelling are kept.
class ConnectionString {
public:
    static ConnectionString parse(QStringView text);

    QString value(QStringView key) const;  // empty when absent
    bool contains(QStringView key) const;
    void set(const QString &key, const QString &value);
    QString toString() const;

    // The text with every password value replaced by "****", for showing
    // or logging a connection string.
    static QString masked(const QString &text);

private:
    QList<QPair<QString, QString>> m_pairs;
};

}  // namespace tw::db
