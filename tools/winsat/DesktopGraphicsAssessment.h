// The desktop graphics assessment: how many frames per second this machine
// composes of a desktop — a wallpaper, overlapping translucent windows with
// shadows, gradient title bars and text, a task bar — drawn offscreen at
// 1920x1080 by Qt's raster painter, as a compositor without a graphics
// processor does.
#pragma once

#include "Console.h"
#include "Figures.h"
#include "RunProfile.h"

namespace winsat {

// Needs a QGuiApplication (for fonts); any platform plugin will do.
DesktopGraphicsFigures assessDesktopGraphics(const RunProfile& profile, const Console& console);

}  // namespace winsat
