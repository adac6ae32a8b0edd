// An assessment file that cannot be read: not well-formed, too large, or
// built to exhaust the reader.
#pragma once

#include <QString>
#include <stdexcept>

class AssessmentFileError : public std::runtime_error {
public:
    explicit AssessmentFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
