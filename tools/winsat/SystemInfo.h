// What the assessment file says of the machine: processor, memory, operating
// system.
#pragma once

#include "Figures.h"

#include <string>

namespace winsat {

SystemDescription describeSystem();

// The "model name" of /proc/cpuinfo's first processor, or of a given text in
// that format; empty when there is none.
std::string processorModelFrom(const std::string& cpuinfo);

// PRETTY_NAME of an os-release text, without its quotes; empty when missing.
std::string prettyNameFrom(const std::string& osRelease);

}  // namespace winsat
