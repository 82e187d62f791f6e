#pragma once

#include <QString>
#include <stdexcept>

namespace tw::registry {

// The store file could not be opened, read or written. The operation that
// met it changed nothing.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &message, bool busy = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_busy(busy)
    {
    }

    const QString &message() const noexcept { return m_message; }
    // Another process held the store: trying again later may succeed.
    bool busy() const noexcept { return m_busy; }

private:
    QString m_message;
    bool m_busy;
};

}  // namespace tw::registry
