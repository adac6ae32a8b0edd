// A child process that cannot be started or stopped; what() is the text shown
// to the user.
#pragma once

#include <QString>
#include <stdexcept>

class ProcessRunnerError : public std::runtime_error {
public:
    explicit ProcessRunnerError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
