// The groups of cases of the Windows platform test program.
#pragma once

#include "Check.h"

#include <vector>

namespace wintest {

void addSystemCases(std::vector<check::Case>& cases);
void addFileCases(std::vector<check::Case>& cases);
void addRegistryCases(std::vector<check::Case>& cases);
void addProcessCases(std::vector<check::Case>& cases);

// Checks the version record against the row of `wineName` in the shared
// table and prints it in the simulated-version form; the exit code.
int checkReportedVersion(const char* wineName);

}  // namespace wintest
