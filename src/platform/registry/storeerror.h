#pragma once

#include <QString>
#include <stdexcept>

namespace tw::registry {

// The store file could not be opened, read or written. The operation that
// met it changed nothing.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

}  // namespace tw::registry
