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
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <poll.h>

namespace {
// Fluxbox lists _NET_REQUEST_FRAME_EXTENTS and never answers it: asked, it would hold every first showing for the
// whole wait. `manager` is the window manager's check window, whose _NET_WM_NAME is the window manager's.
bool IsFluxbox(xcb_connection_t* connection, xcb_window_t manager)
{
    return TextProperty(connection, manager, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING")) ==
           "Fluxbox";
}

// Whether a window manager runs and says it answers the request. The root window's _NET_SUPPORTED outlives a window
// manager that ends without clearing it (one that crashed, or between two): the list counts only while
// _NET_SUPPORTING_WM_CHECK on the root names a window whose own _NET_SUPPORTING_WM_CHECK names itself. That
// window is the window manager's, and goes with its connection. Fluxbox is not asked (the window is then moved into
// place once fluxbox tells its frame, as where the request is not listed).
bool WindowManagerAnswersFrameRequests(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const auto named = Property(connection, root, check, XCB_ATOM_WINDOW);
    if (named.size() != 1 || Property(connection, named[0], check, XCB_ATOM_WINDOW) != named)
        return false;
    if (IsFluxbox(connection, named[0]))
        return false;
    const auto supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

// The frame's widths where `window` has _NET_FRAME_EXTENTS (left, right, top, bottom), or none.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto v = Property(connection, window, extents, XCB_ATOM_CARDINAL);
    if (v.size() != 4)
        return std::nullopt;
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Whether the events read so far include a change of `window`'s _NET_FRAME_EXTENTS.
bool FrameExtentsChanged(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            changed = changed || (notify->window == window && notify->atom == extents);
        }
        std::free(event);
    }
    return changed;
}

// _NET_REQUEST_FRAME_EXTENTS: the window manager sets _NET_FRAME_EXTENTS on the unmapped window, in a few
// milliseconds, or much longer on a loaded machine. The wait is bounded so that a window manager that says it
// answers and never does cannot keep the window from appearing (it then appears where the frame is left out, and
// moves once the frame is known).
//
// The change of the property is waited for on a connection of the wait's own: an event goes to the connections that
// selected it, and Qt's reader thread takes every event of Qt's connection, so that the wait would race it there
// for this one and take others from it. The thread sleeps in poll() until the event comes or the time is up.
QMargins RequestFrameExtents(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr auto Patience = std::chrono::milliseconds(2000);
    const xcb_screen_t* screen = ScreenNumbered(connection, DefaultX11Screen());
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!screen || !WindowManagerAnswersFrameRequests(connection, screen->root, request))
        return {};

    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(xcb_connect(nullptr, nullptr),
                                                                          &xcb_disconnect);
    if (xcb_connection_has_error(own.get()))
        return {};
    const xcb_atom_t extents = Atom(own.get(), "_NET_FRAME_EXTENTS");
    // In force before the request goes out, so that the answer cannot come between the two.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(own.get(), window, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(own.get(), selected)) {
        std::free(error);
        return {};
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(own.get(), 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // Set already (a window manager that sets it as a window is made): that answer stands.
    if (const std::optional<QMargins> margins = FrameExtents(own.get(), window, extents))
        return *margins;

    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!xcb_connection_has_error(own.get())) {
        if (FrameExtentsChanged(own.get(), window, extents)) {
            if (const std::optional<QMargins> margins = FrameExtents(own.get(), window, extents))
                return *margins;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd readable{xcb_get_file_descriptor(own.get()), POLLIN, 0};
        if (::poll(&readable, 1, int(left.count())) < 0 && errno != EINTR)
            break;
    }
    return {};
}
} // namespace

QMargins FrameInWindowPixels(const QWidget* window, const QMargins& device)
{
    const qreal ratio = window->devicePixelRatioF();
    return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio), qRound(device.right() / ratio),
                    qRound(device.bottom() / ratio));
}

QMargins FrameMarginsBeforeShow(QWidget* window)
{
    QMargins margins = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (margins.isNull()) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            margins = FrameInWindowPixels(
                window, RequestFrameExtents(x11->connection(), static_cast<xcb_window_t>(window->winId())));
    }
    return margins;
}
