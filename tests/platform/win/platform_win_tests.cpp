// The platform layer's Windows implementation, run against the system (or
// Wine). Usage:
//   platform_win_tests GROUP          runs the cases of one group, or "all"
//   platform_win_tests --version NAME checks and prints the version record
//                                     that the system reports as NAME
// Exit code 0 when every check held.
#include "WinCases.h"

#include <cstring>
#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv)
{
    // Output as written: the version record is read back byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 3 && std::strcmp(argv[1], "--version") == 0)
        return wintest::checkReportedVersion(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s GROUP | --version NAME\n", argv[0]);
        return 2;
    }
    std::vector<check::Case> cases;
    wintest::addSystemCases(cases);
    wintest::addFileCases(cases);
    wintest::addRegistryCases(cases);
    wintest::addProcessCases(cases);
    return check::runGroup(cases, argv[1]);
}
