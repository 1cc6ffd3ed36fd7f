// SPDX-License-Identifier: MIT
// The few X protocol requests the Qt backend makes itself, on the toolkit's own connection to the X server.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

// A reply of the X server, freed when it goes.
template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

inline xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The screen numbered `number` of the connection (DISPLAY=:0.1 is screen 1), or null.
inline const xcb_screen_t* ScreenNumbered(xcb_connection_t* connection, int number)
{
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; screen.rem && number > 0; --number)
        xcb_screen_next(&screen);
    return screen.rem ? screen.data : nullptr;
}

// A window property of `type`, up to 4 KiB of it, as values of T: char for the 8-bit values of text, uint32_t for the
// 32-bit CARDINAL, ATOM and WINDOW values. Empty where it is not set, has values of another size, or the window is
// gone.
template <class T>
std::vector<T> PropertyValues(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    constexpr unsigned format = 8 * sizeof(T);
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr),
        &std::free);
    if (!reply || reply->format != format)
        return {};
    const auto* values = static_cast<const T*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) * 8 / format};
}

// The CARDINAL, ATOM or WINDOW values of a window property.
inline std::vector<uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type)
{
    return PropertyValues<uint32_t>(connection, window, property, type);
}

// The text of an 8-bit window property of `type` (UTF8_STRING, STRING).
inline std::string TextProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const std::vector<char> text = PropertyValues<char>(connection, window, property, type);
    return {text.begin(), text.end()};
}
