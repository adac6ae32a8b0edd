#include "assessment/Elevation.h"

#include "platform/platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace elevation {

bool RunElevated(QWidget* owner, const QString& program, const QString& parameters, QString* reason)
{
    void* ownerWindow = owner ? reinterpret_cast<void*>(owner->winId()) : nullptr;
    std::u16string error;
    const bool started = platform::shellRunAs(ownerWindow, program.toStdU16String(), parameters.toStdU16String(), error);
    if (!started && reason)
        *reason = QString::fromStdU16String(error);
    return started;
}

bool SystemShowsShield()
{
#ifdef Q_OS_WIN
    const platform::VersionRecord version = platform::queryVersion();
    return version.ok && version.major >= 6;
#else
    return false;
#endif
}

void SetButtonShield(QAbstractButton* button, bool displayShield)
{
    if (!SystemShowsShield() || !button)
        return;
    button->setIcon(displayShield ? button->style()->standardIcon(QStyle::SP_VistaShield) : QIcon());
}

}  // namespace elevation
