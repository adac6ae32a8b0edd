// The 3D graphics assessment: OpenGL ES 2.0 rendered offscreen (EGL without a
// window, into a framebuffer object) — alpha-blended fill, texture fill,
// shader arithmetic and geometry throughput, each in frames per second.
// Where no OpenGL context can be had, no 3D assessment runs and the figures
// say why.
#pragma once

#include "Console.h"
#include "Figures.h"
#include "RunProfile.h"

namespace winsat {

GamingGraphicsFigures assessGamingGraphics(const RunProfile& profile, const Console& console);

}  // namespace winsat
