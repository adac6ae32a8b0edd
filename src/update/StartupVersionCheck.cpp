#include "update/StartupVersionCheck.h"

#include "update/UpdateDialog.h"
#include "update/VersionCheck.h"
#include "update/VersionRequest.h"
#include "util/Termination.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

versioncheck::VersionCheckServices RealServices()
{
    return {
        &versioncheck::PostVersionRequest,
        [](const QString& registryName) {
            return versioncheck::IsVersionCheckDue(registryName, versioncheck::LocalUnixTimeNow());
        },
        &versioncheck::SaveNextCheckTime,
        [](const QString& productName, const versioncheck::UpdateNotice& notice) {
            return ShowUpdateDialog(productName, notice.title, notice.message, QMessageBox::Information, notice.forced,
                                    notice.downloadLink, notice.historyLink);
        },
        // Posted, so the program entry carries on, creates the main window
        // and ends when its event loop takes the request; no window is
        // closed on the way, so no close step runs.
        [] { QTimer::singleShot(0, QCoreApplication::instance(), [] { termination::RequestTerminate(); }); },
        &versioncheck::LocalUnixTimeNow,
    };
}

}  // namespace

bool CheckForNewVersion(const QString& productName, const QString& productIdentifier, const QString& version,
                        const QString& registryName)
{
    const QString service = versioncheck::UpdateServiceAddress();
    if (service.isEmpty())
        return false;
    try {
        return versioncheck::CheckForNewVersion({productName, productIdentifier, version, registryName}, service,
                                                RealServices());
    } catch (...) {
        // Every failure ends the check quietly; start-up goes on.
        return false;
    }
}
