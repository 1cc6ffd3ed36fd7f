// SPDX-License-Identifier: MIT
// Light or dark as the desktop's GTK settings say, read without starting GTK.
#include "DesktopAppearance.h"

#include "GtkSettings.h"
#include "PlatformChoice.h"
#include "XSettingsDaemon.h"

#include <QApplication>
#include <QPalette>

#include <cstdlib>
#include <string>

namespace {
bool Bypassed = false;

// The same three questions in the same order as Qt 6.4's GTK theme asks them of GTK.
bool DesktopWantsDark()
{
    const QByteArray forced = qgetenv("GTK_THEME");
    if (!forced.isEmpty())
        return ThemeIsDark(forced.toStdString());
    const TGtkSettings files = DesktopGtkSettingsFiles();
    if (files.PreferDark.value_or(false))
        return true;
    if (const std::optional<TXSettings> daemon = RunningXSettings(); daemon && daemon->ThemeName)
        return ThemeIsDark(*daemon->ThemeName);
    return files.ThemeName && ThemeIsDark(*files.ThemeName);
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
