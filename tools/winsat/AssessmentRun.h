// The runs of the tool: the formal assessment with all its stages, and the
// single assessments that only print.
#pragma once

#include "CommandLine.h"
#include "Console.h"
#include "RunProfile.h"

#include <string>

namespace winsat {

// The data store folder: Performance/WinSAT/DataStore under the Windows
// folder that the program reads it from.
std::string dataStoreFolder();

// Runs every stage, writes the assessment and prints its scores. Throws
// ToolError on a fault.
void runFormalAssessment(const Options& options, const RunProfile& profile, const Console& console);

// Runs one stage and prints its figures and score.
void runSingleAssessment(const Options& options, const RunProfile& profile, const Console& console);

}  // namespace winsat
