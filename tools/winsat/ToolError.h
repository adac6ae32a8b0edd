// A failure that ends the assessment tool with a message and an exit code.
#pragma once

#include "ExitCode.h"

#include <stdexcept>
#include <string>

namespace winsat {

class ToolError : public std::runtime_error {
public:
    ToolError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ExitCode code() const { return code_; }

private:
    ExitCode code_;
};

}  // namespace winsat
