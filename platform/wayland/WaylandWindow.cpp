// SPDX-License-Identifier: MIT
// The fixed size and the refused maximise, told to the compositor through the window's xdg_toplevel.
#include "WaylandWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstdint>
#include <dlfcn.h>

struct wl_proxy;

namespace {
// The toolkit's Wayland plugin brings libwayland-client with it; the program does not link it, so that it needs
// no Wayland library where it never runs on Wayland. xdg_toplevel's requests by number (xdg-shell).
enum : std::uint32_t { SetMaxSize = 7, SetMinSize = 8 };
using Marshal = void (*)(wl_proxy*, std::uint32_t, ...);

Marshal WaylandMarshal()
{
    void* library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    return library ? reinterpret_cast<Marshal>(::dlsym(library, "wl_proxy_marshal")) : nullptr;
}
} // namespace

void PrepareWaylandWindow(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland") || !window->windowHandle())
        return;
    QWindow* handle = window->windowHandle();
    QObject::connect(handle, &QWindow::windowStateChanged, handle, [handle](Qt::WindowState state) {
        if (state == Qt::WindowMaximized)
            handle->setWindowStates(Qt::WindowNoState);
    });
    auto* native = QGuiApplication::platformNativeInterface();
    auto* toplevel = native ? static_cast<wl_proxy*>(native->nativeResourceForWindow("xdg_toplevel", handle)) : nullptr;
    const Marshal marshal = WaylandMarshal();
    if (!toplevel || !marshal)
        return;
    // The window's geometry on Wayland is its client area with the frame the toolkit draws, in the surface's
    // (device-independent) pixels.
    const QMargins frame = handle->frameMargins();
    const std::int32_t width = window->width() + frame.left() + frame.right();
    const std::int32_t height = window->height() + frame.top() + frame.bottom();
    marshal(toplevel, SetMaxSize, width, height);
    marshal(toplevel, SetMinSize, width, height);
}
