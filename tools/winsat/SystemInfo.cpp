#include "SystemInfo.h"

#include "MemoryAssessment.h"
#include "Throughput.h"

#include <fstream>
#include <sstream>

namespace winsat {
namespace {

std::string readWholeFile(const char* path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string processorModelFrom(const std::string& cpuinfo)
{
    std::istringstream lines(cpuinfo);
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon != std::string::npos && trimmed(line.substr(0, colon)) == "model name")
            return trimmed(line.substr(colon + 1));
    }
    return {};
}

std::string prettyNameFrom(const std::string& osRelease)
{
    std::istringstream lines(osRelease);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            continue;
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

SystemDescription describeSystem()
{
    SystemDescription system;
    system.processorModel = processorModelFrom(readWholeFile("/proc/cpuinfo"));
    system.processorThreads = availableThreads();
    system.memoryBytes = readMemoryFacts().totalBytes;
    system.operatingSystem = prettyNameFrom(readWholeFile("/etc/os-release"));
    if (system.operatingSystem.empty())
        system.operatingSystem = prettyNameFrom(readWholeFile("/usr/lib/os-release"));
    return system;
}

}  // namespace winsat
