// SPDX-License-Identifier: MIT
// Light or dark as the desktop's GTK settings say, read without starting GTK.
#include "DesktopAppearance.h"

#include "PlatformChoice.h"
#include "Xcb.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {
bool Bypassed = false;

bool NamesDark(const QString& theme)
{
    static const QRegularExpression dark(QStringLiteral("[:-]dark"), QRegularExpression::CaseInsensitiveOption);
    return dark.match(theme).hasMatch();
}

// The running settings daemon's theme name (XSETTINGS "Net/ThemeName", on the first screen), if one runs.
std::optional<QString> XSettingsThemeName()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t selection = Atom(c, "_XSETTINGS_S0"), property = Atom(c, "_XSETTINGS_SETTINGS");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
    if (!owner || owner->owner == XCB_NONE)
        return std::nullopt;
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, owner->owner, property, property, 0, 1u << 20), nullptr),
        &std::free);
    if (!reply || reply->format != 8)
        return std::nullopt;
    const auto* data = static_cast<const unsigned char*>(xcb_get_property_value(reply.get()));
    const int size = xcb_get_property_value_length(reply.get());
    // Byte order, three unused, serial, count; then each setting: type, unused, name length, name padded to four,
    // serial, value (an integer, a string with its length and padding, or four 16-bit channels).
    if (size < 12)
        return std::nullopt;
    const bool big = data[0] != 0;
    auto card = [&](int at, int bytes) -> quint32 {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= quint32(data[at + i]) << (8 * (big ? bytes - 1 - i : i));
        return v;
    };
    const auto pad = [](quint32 n) { return (n + 3) & ~quint32(3); };
    const quint32 count = card(8, 4);
    int at = 12;
    for (quint32 i = 0; i < count && at + 8 <= size; ++i) {
        const int type = data[at];
        const quint32 nameLength = card(at + 2, 2);
        const int name = at + 4;
        at = name + int(pad(nameLength)) + 4;
        if (at > size)
            break;
        const QByteArray key(reinterpret_cast<const char*>(data + name), int(nameLength));
        if (type == 0) {
            at += 4;
        } else if (type == 1) {
            if (at + 4 > size)
                break;
            const quint32 length = card(at, 4);
            if (at + 4 + int(length) > size)
                break;
            if (key == "Net/ThemeName")
                return QString::fromUtf8(reinterpret_cast<const char*>(data + at + 4), int(length));
            at += 4 + int(pad(length));
        } else if (type == 2) {
            at += 8;
        } else {
            break;
        }
    }
    return std::nullopt;
}

// What GTK's settings files say, the user's over the system's.
QVariant SettingsFile(const char* key)
{
    QStringList files;
    for (const QString& dir : qEnvironmentVariable("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")).split(QLatin1Char(':')))
        files.prepend(dir + QStringLiteral("/gtk-3.0/settings.ini"));
    files.prepend(QStringLiteral("/etc/gtk-3.0/settings.ini"));
    files.append(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/gtk-3.0/settings.ini"));
    QVariant value;
    for (const QString& file : files) {
        if (!QFile::exists(file))
            continue;
        const QSettings ini(file, QSettings::IniFormat);
        const QVariant v = ini.value(QStringLiteral("Settings/") + QLatin1String(key));
        if (v.isValid())
            value = v;
    }
    return value;
}

// The same three questions in the same order as Qt 6.4's GTK theme asks them of GTK.
bool DesktopWantsDark()
{
    const QString forced = qEnvironmentVariable("GTK_THEME");
    if (!forced.isEmpty())
        return NamesDark(forced);
    const QVariant preferDark = SettingsFile("gtk-application-prefer-dark-theme");
    if (preferDark.isValid() && (preferDark.toString() == QLatin1String("1") ||
                                 preferDark.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0))
        return true;
    if (const auto name = XSettingsThemeName())
        return NamesDark(*name);
    return NamesDark(SettingsFile("gtk-theme-name").toString());
}
} // namespace

void TakeAppearanceWithoutGtk()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return; // the user's choice
    // Only where the window goes to an X server, whose settings daemon is read below, as the platform choice sends
    // it (to XWayland too, on a Wayland session). On Wayland GTK reads the desktop's settings another way, and the
    // GTK theme stays.
    if (!XServerTriedFirst() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    static const char* const GtkDesktops[] = {"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
    bool gtk = false;
    for (const QByteArray& name : qgetenv("XDG_CURRENT_DESKTOP").toUpper().split(':'))
        for (const char* desktop : GtkDesktops)
            gtk = gtk || name == desktop;
    if (!gtk)
        return;
    // Qt looks for a theme plugin under every name it would try before it makes a built-in theme, and the desktop's
    // name brings in "gtk3": the name is taken away from Qt, with the older variables it would fall back on, and
    // Qt makes its own GNOME theme instead. The program starts no other program that would miss them.
    ::setenv("QT_QPA_PLATFORMTHEME", "gnome", 1);
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
        ::unsetenv(name);
    Bypassed = true;
#endif
}

void ApplyDesktopAppearance(QApplication& application)
{
    if (!Bypassed || !DesktopWantsDark())
        return;
    // A dark face with light text; the bevels' light and dark follow from the face.
    application.setPalette(QPalette(QColor(50, 50, 50)));
}
