// A failure reported by the operating system, carrying the system's own text.
#pragma once

#include <QString>
#include <stdexcept>

class SystemError : public std::runtime_error {
public:
    explicit SystemError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
