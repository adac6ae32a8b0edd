// An OpenGL ES 2.0 context without a window: EGL on Mesa's surfaceless
// platform, else on a device, else on the default display, with a 1x1
// pbuffer where the context cannot be current without a surface.
#pragma once

#include <EGL/egl.h>

#include <string>

namespace winsat {

class GlContext {
public:
    // Throws std::runtime_error with the reason when no context can be had.
    GlContext();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    std::string renderer() const;
    std::string version() const;

private:
    void open();
    void release();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace winsat
