// The version check as the program entry runs it, once per start, before the
// main window: the real update service, registry, dialog and quit request.
#pragma once

#include <QString>

// Checks for a newer version of the product; see versioncheck::CheckForNewVersion.
// Nothing happens when the update service's address is empty (switched off).
// A forced update posts a request to end the program, which the event loop
// takes as soon as it runs. True when the user silenced the notice for a week.
bool CheckForNewVersion(const QString& productName, const QString& productIdentifier, const QString& version,
                        const QString& registryName);
