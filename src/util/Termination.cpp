#include "util/Termination.h"

#include <QCoreApplication>

namespace termination {
namespace {
bool terminateRequested = false;
}

void RequestTerminate()
{
    terminateRequested = true;
    QCoreApplication::quit();
}

bool IsTerminating()
{
    return terminateRequested || QCoreApplication::closingDown();
}

void ResetForTesting()
{
    terminateRequested = false;
}

}  // namespace termination
