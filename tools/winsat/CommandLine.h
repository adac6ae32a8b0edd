// The tool's command line: one command and a few options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace winsat {

enum class Command { Formal, Cpu, Memory, Disk, DesktopGraphics, GamingGraphics, Help, Version };

struct Options {
    Command command = Command::Help;
    bool verbose = false;
    std::string diskFolder;  // empty: the data store's folder
};

// Parses the arguments after the program name. Returns nothing and fills
// `error` when they make no sense.
std::optional<Options> parseCommandLine(const std::vector<std::string>& arguments, std::string& error);

// The text of --help.
std::string helpText();

}  // namespace winsat
