/*
 * Builds the number-and-description text that what() returns, once, as UTF-8.
 */
#include "platform/error.h"

namespace tw {

// m_what reads m_description, not the parameter it was moved from, so the member order matters.
Error::Error(long number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QString(QString::number(number) + u' ' + m_description).toUtf8())
{
}

}  // namespace tw
