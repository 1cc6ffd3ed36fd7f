// SPDX-License-Identifier: MIT
// The X server as a task bar or a window manager's neighbour sees it: window properties, the messages a task bar
// sends, and a record of where the top-level windows stood, read through a connection of the test's own.
#pragma once

#include <QList>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace XServer {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

class Connection {
public:
    // On the display's screen (DISPLAY=:0.1 is screen 1).
    Connection() : FConnection(xcb_connect(nullptr, &FScreen))
    {
        if (xcb_connection_has_error(FConnection))
            return;
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
        for (int i = 0; i < FScreen && screen.rem; ++i)
            xcb_screen_next(&screen);
        if (screen.rem)
            FRoot = screen.data->root;
    }
    ~Connection() { xcb_disconnect(FConnection); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return FRoot != 0; }
    int ScreenNumber() const { return FScreen; }
    xcb_connection_t* Raw() const { return FConnection; }
    xcb_window_t Root() const { return FRoot; }

    xcb_atom_t Atom(const char* name) const
    {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(FConnection,
                                  xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The 32-bit values of a property (CARDINAL, ATOM, WINDOW, or the property's own type), empty if unset.
    std::vector<uint32_t> Values(xcb_window_t window, const char* property) const
    {
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(FConnection,
                                   xcb_get_property(FConnection, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY,
                                                    0, 1 << 20),
                                   nullptr),
            &std::free);
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    bool HasAtom(xcb_window_t window, const char* property, const char* atom) const
    {
        const xcb_atom_t wanted = Atom(atom);
        for (uint32_t value : Values(window, property))
            if (value == wanted)
                return true;
        return false;
    }

    // ICCCM's WM_STATE: 1 normal, 3 iconic, 0 withdrawn (or unset).
    uint32_t WmState(xcb_window_t window) const
    {
        const auto v = Values(window, "WM_STATE");
        return v.empty() ? 0 : v[0];
    }

    bool Viewable(xcb_window_t window) const
    {
        const Reply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(FConnection, xcb_get_window_attributes(FConnection, window), nullptr),
            &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // _NET_WORKAREA of the first desktop: the screen without the task bars' strips.
    QRect WorkArea() const
    {
        const auto v = Values(FRoot, "_NET_WORKAREA");
        return v.size() >= 4 ? QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3])) : QRect();
    }

    // The client area's size as the X server has it.
    QSize Size(xcb_window_t window) const
    {
        const Reply<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, window), nullptr), &std::free);
        return reply ? QSize(reply->width, reply->height) : QSize();
    }

    // The top-level window that holds `window`: the window manager's frame, or the window itself.
    xcb_window_t TopLevel(xcb_window_t window) const
    {
        for (;;) {
            const Reply<xcb_query_tree_reply_t> reply(
                xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, window), nullptr), &std::free);
            if (!reply || reply->parent == FRoot || reply->parent == XCB_WINDOW_NONE)
                return window;
            window = reply->parent;
        }
    }

    // A client message to the root window, as task bars and pagers send them to the window manager.
    void SendToRoot(xcb_window_t window, const char* type, std::initializer_list<uint32_t> data) const
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom(type);
        int i = 0;
        for (uint32_t d : data)
            message.data.data32[i++] = d;
        xcb_send_event(FConnection, 0, FRoot, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(FConnection);
    }

    // A request to resize the client, as a program would make it of its own window.
    void RequestSize(xcb_window_t window, QSize size) const
    {
        const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
        xcb_configure_window(FConnection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(FConnection);
    }

    // The images of _NET_WM_ICON, each as the window gave it (non-premultiplied ARGB).
    QList<QImage> Icons(xcb_window_t window) const
    {
        const auto v = Values(window, "_NET_WM_ICON");
        QList<QImage> icons;
        for (size_t at = 0; at + 2 <= v.size();) {
            const int width = int(v[at]), height = int(v[at + 1]);
            if (width <= 0 || height <= 0 || at + 2 + size_t(width) * size_t(height) > v.size())
                break;
            QImage image(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixel(x, y, v[at + 2 + size_t(y) * size_t(width) + size_t(x)]);
            icons << image;
            at += 2 + size_t(width) * size_t(height);
        }
        return icons;
    }

private:
    int FScreen = 0; // before the connection, which sets it
    xcb_connection_t* FConnection;
    xcb_window_t FRoot = 0;
};

// Where the top-level windows stand, from the moment it is made: each one's creation, mapping, unmapping and
// every change of its place, as the X server reports them to the root window; and the messages clients send the
// window manager through the root window (Asked, with the message's type).
class PlaceRecord {
public:
    struct Event {
        enum Kind { Created, Mapped, Unmapped, Configured, Asked } What;
        xcb_window_t Window;
        QRect Place;
        xcb_atom_t Message = XCB_ATOM_NONE;
    };

    PlaceRecord()
    {
        if (!FServer.IsOpen())
            return;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FServer.Raw(), FServer.Root(), XCB_CW_EVENT_MASK, &mask);
        xcb_flush(FServer.Raw());
    }

    // Everything that has happened so far.
    const std::vector<Event>& Events()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(FServer.Raw())) {
            switch (e->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
                FEvents.push_back({Event::Created, c->window, QRect(c->x, c->y, c->width, c->height)});
                break;
            }
            case XCB_MAP_NOTIFY:
                FEvents.push_back({Event::Mapped, reinterpret_cast<xcb_map_notify_event_t*>(e)->window, {}});
                break;
            case XCB_UNMAP_NOTIFY:
                FEvents.push_back({Event::Unmapped, reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window, {}});
                break;
            case XCB_CONFIGURE_NOTIFY: {
                const auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(e);
                if (c->event == FServer.Root())
                    FEvents.push_back({Event::Configured, c->window, QRect(c->x, c->y, c->width, c->height)});
                break;
            }
            case XCB_CLIENT_MESSAGE: {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                FEvents.push_back({Event::Asked, m->window, {}, m->type});
                break;
            }
            }
            std::free(e);
        }
        return FEvents;
    }

    // The places a top-level window stood at while it was mapped and at least `visible` in size, in order, each
    // once; the first is where it appeared. (A window manager may map its frame before giving it a size.)
    QList<QPoint> PlacesWhileShown(xcb_window_t topLevel, QSize visible)
    {
        QList<QPoint> places;
        QRect place;
        bool mapped = false;
        for (const Event& e : Events()) {
            if (e.Window != topLevel)
                continue;
            if (e.What == Event::Created || e.What == Event::Configured)
                place = e.Place;
            if (e.What == Event::Mapped)
                mapped = true;
            if (e.What == Event::Unmapped)
                mapped = false;
            if (mapped && place.width() >= visible.width() && place.height() >= visible.height() &&
                (places.isEmpty() || places.last() != place.topLeft()))
                places << place.topLeft();
        }
        return places;
    }

    // Whether a client has sent the window manager a message of this type about the window.
    bool Asked(xcb_window_t window, const char* message)
    {
        const xcb_atom_t type = FServer.Atom(message);
        for (const Event& e : Events())
            if (e.What == Event::Asked && e.Window == window && e.Message == type)
                return true;
        return false;
    }

private:
    Connection FServer;
    std::vector<Event> FEvents;
};

} // namespace XServer
