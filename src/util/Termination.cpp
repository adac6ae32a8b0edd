#include "util/Termination.h"

#include <QCoreApplication>
#include <QThread>

namespace termination {
namespace {
bool terminateRequested = false;
}

void RequestTerminate()
{
    terminateRequested = true;
    // exit() leaves the loops at once; quit() would first close every window,
    // and so run their close steps. Outside any loop there is nothing to
    // leave, and exit() would make the next loop end as soon as it starts.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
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
