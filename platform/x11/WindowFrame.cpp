// SPDX-License-Identifier: MIT
// Asking the window manager for a window's frame before it is mapped, so that centring needs no second move.
#include "WindowFrame.h"

#include "X11Window.h"
#include "Xcb.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// Whether a window manager runs and says it answers the request. The root window's _NET_SUPPORTED outlives a window
// manager that ends without clearing it (one that crashed, or between two): the list counts only while
// _NET_SUPPORTING_WM_CHECK on the root names a window whose own _NET_SUPPORTING_WM_CHECK names itself. That
// window is the window manager's, and goes with its connection. fluxbox lists the request and never answers it:
// asked, it would hold every first showing for the whole wait, so it is not asked (the window is then moved into
// place once fluxbox tells its frame, as where the request is not listed).
bool WindowManagerAnswersFrameRequests(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const auto named = Property(connection, root, check, XCB_ATOM_WINDOW);
    if (named.size() != 1 || Property(connection, named[0], check, XCB_ATOM_WINDOW) != named)
        return false;
    if (TextProperty(connection, named[0], Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING")) ==
        "Fluxbox")
        return false;
    const auto supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

// _NET_REQUEST_FRAME_EXTENTS: the window manager sets _NET_FRAME_EXTENTS on the unmapped window. It answers in a
// few milliseconds; the wait is bounded so that a window manager that says it answers and never does cannot keep
// the window from appearing, and there is none where no window manager runs.
QMargins RequestFrameExtents(xcb_connection_t* connection, xcb_window_t window)
{
    // On a busy machine a window manager that answers in milliseconds can take much longer (mutter took up to 1.5 s
    // with every core busy); the window would then appear in a place that leaves the frame out and move once the
    // frame is known.
    constexpr auto Patience = std::chrono::milliseconds(2000);
    const xcb_screen_t* screen = ScreenNumbered(connection, DefaultX11Screen());
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!screen || !WindowManagerAnswersFrameRequests(connection, screen->root, request))
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto v = Property(connection, window, extents, XCB_ATOM_CARDINAL);
        if (v.size() == 4) // left, right, top, bottom
            return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}
} // namespace

QMargins FrameMarginsBeforeShow(QWidget* window)
{
    QMargins margins = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (margins.isNull()) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            // The window manager answers in device pixels; the window is placed in device-independent ones.
            const qreal ratio = window->devicePixelRatioF();
            const QMargins device = RequestFrameExtents(x11->connection(), static_cast<xcb_window_t>(window->winId()));
            margins = QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio),
                               qRound(device.right() / ratio), qRound(device.bottom() / ratio));
        }
    }
    return margins;
}
