// SPDX-License-Identifier: MIT
// The window's hints, its icon and its one correction of place, written to the X server directly.
#include "X11Window.h"

#include "WindowFrame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformnativeinterface.h>

#include "IconPixels.h"
#include "Xcb.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root window of the toolkit's screen.
xcb_window_t Root(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = ScreenNumbered(connection, DefaultX11Screen());
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// _MOTIF_WM_HINTS. The toolkit writes it when it creates the native window and whenever the window's flags
// change (never at show), and always offers resizing with any function; the program's own value is written after
// creation and stays, as the flags never change afterwards.
struct TMotifHints {
    uint32_t Flags, Functions, Decorations;
    int32_t InputMode;
    uint32_t Status;
};
enum : uint32_t { HintsFunctions = 1, HintsDecorations = 2 };
enum : uint32_t { FunctionMove = 4, FunctionMinimize = 8, FunctionClose = 32 };
enum : uint32_t { DecorationBorder = 2, DecorationTitle = 8 };

// Waits for the window manager's _NET_FRAME_EXTENTS on one window, once.
// A child of the window: it goes with it, and (as every native event filter does) takes itself off the
// application's list as it goes.
class TFrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    TFrameWatch(QWidget* window, xcb_connection_t* connection, std::function<QPoint(QMargins)> place)
        : QObject(window), FWindow(window), FId(static_cast<xcb_window_t>(window->winId())),
          FConnection(connection), FExtents(Atom(connection, "_NET_FRAME_EXTENTS")), FPlace(std::move(place))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (FDone || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window != FId || property->atom != FExtents || property->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        const XcbReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(FConnection,
                                   xcb_get_property(FConnection, 0, FId, FExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr),
            &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return false;
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        FDone = true;
        // After the toolkit has taken the event in; the watch then goes.
        QTimer::singleShot(0, this, [this, left = v[0], right = v[1], top = v[2], bottom = v[3]] {
            // A window being freed is hidden first; its form may be gone already.
            if (FWindow && FWindow->isVisible()) {
                const QMargins frame = FrameInWindowPixels(FWindow, QMargins(int(left), int(top), int(right), int(bottom)));
                FWindow->setGeometry(QRect(FPlace(frame), FWindow->size()));
            }
            deleteLater();
        });
        return false;
    }

private:
    QPointer<QWidget> FWindow;
    xcb_window_t FId;
    xcb_connection_t* FConnection;
    xcb_atom_t FExtents;
    std::function<QPoint(QMargins)> FPlace;
    bool FDone = false;
};
// Keeps the window's place when one window manager gives way to another. The one leaving puts the window back on
// the root window, where some (mutter) put the client area at the frame's corner; once the new one has framed it
// and said where it stands (a synthetic ConfigureNotify, within a second), the window goes back where it stood.
class TPlaceKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    TPlaceKeeper(QWidget* window, xcb_connection_t* connection)
        : QObject(window), FWindow(window), FId(static_cast<xcb_window_t>(window->winId())),
          FRoot(Root(connection))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || !FWindow || !FWindow->isVisible())
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_REPARENT_NOTIFY) {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (reparent->window != FId)
                return false;
            if (reparent->parent == FRoot) {
                // Seen before the toolkit takes the event in: its geometry is still where the window stood.
                FPlace = FWindow->geometry().topLeft();
                FUnframed = true;
            } else if (FUnframed) {
                FUnframed = false;
                FReframed.start();
            }
        } else if (kind == XCB_CONFIGURE_NOTIFY && FReframed.isValid() && !FReframed.hasExpired(1000)) {
            if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window != FId)
                return false;
            // After the toolkit has taken in where the window now stands.
            QTimer::singleShot(0, FWindow, [window = FWindow, place = FPlace] {
                if (window && window->geometry().topLeft() != place)
                    window->setGeometry(QRect(place, window->size()));
            });
        }
        return false;
    }

private:
    QPointer<QWidget> FWindow;
    xcb_window_t FId;
    xcb_window_t FRoot;
    QPoint FPlace;
    bool FUnframed = false;
    QElapsedTimer FReframed;
};
} // namespace

int DefaultX11Screen()
{
    if (!Connection())
        return 0;
    // The toolkit's X11 integration knows the number xcb_connect gave it.
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? int(reinterpret_cast<quintptr>(native->nativeResourceForIntegration("x11screen"))) : 0;
}

void PrepareX11Window(QWidget* window)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const TMotifHints motif{HintsFunctions | HintsDecorations, FunctionMove | FunctionMinimize | FunctionClose,
                            DecorationBorder | DecorationTitle, 0, 0};
    const xcb_atom_t motifAtom = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motifAtom, motifAtom, 32, 5, &motif);
    // The icon's pixels are built into the program: a few kilobytes handed to the server, nothing decoded.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_ICON"), XCB_ATOM_CARDINAL,
                        32, static_cast<uint32_t>(std::size(IconPixels)), IconPixels);
    QCoreApplication::instance()->installNativeEventFilter(new TPlaceKeeper(window, connection));
}

void PlaceOnceFramed(QWidget* window, std::function<QPoint(QMargins)> place)
{
    if (xcb_connection_t* connection = Connection())
        QCoreApplication::instance()->installNativeEventFilter(new TFrameWatch(window, connection, std::move(place)));
}
