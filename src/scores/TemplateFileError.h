// A score-sheet template file that exists but cannot be read.
#pragma once

#include <QString>
#include <stdexcept>

class TemplateFileError : public std::runtime_error {
public:
    explicit TemplateFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};
