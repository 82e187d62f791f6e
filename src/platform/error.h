#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace tw {

// A failure with a number and a description, the pair every message of the
// program shows ("(error):" + number + " (" + description + ") ...").
class Error : public std::exception {
public:
    Error(long number, QString description);

    long number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    long m_number;
    QString m_description;
    QByteArray m_what;
};

}  // namespace tw
