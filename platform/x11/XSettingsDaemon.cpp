// SPDX-License-Identifier: MIT
// The settings daemon's property, fetched on the toolkit's X connection and parsed as outside bytes.
#include "XSettingsDaemon.h"

#include "X11Window.h"
#include "Xcb.h"

#include <QByteArray>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

std::optional<TXSettings> RunningXSettings()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return std::nullopt;
    xcb_connection_t* c = x11->connection();
    // The settings daemon of the toolkit's own screen.
    const QByteArray selectionName = "_XSETTINGS_S" + QByteArray::number(DefaultX11Screen());
    const xcb_atom_t selection = Atom(c, selectionName.constData()), property = Atom(c, "_XSETTINGS_SETTINGS");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    if (!owner || owner->owner == XCB_NONE)
        return std::nullopt;
    // Up to 4 MiB (the length counts 32-bit units); a daemon's property is a few kilobytes.
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, owner->owner, property, property, 0, 1u << 20), nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    if (length < 0)
        return std::nullopt;
    return ParseXSettings({static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(length)});
}
