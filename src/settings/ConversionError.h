// The error the text-form conversions throw when a stored text cannot be read
// back as the value it should hold. The message names the text and the kind of
// value, e.g. "'xyz' is not a valid colour".
#pragma once

#include <QString>

#include <stdexcept>

class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    // The message as the program shows it.
    QString Message() const { return QString::fromStdString(what()); }
};
