// SPDX-License-Identifier: MIT
// Which display the toolkit opens where the user chose none.
#pragma once

#include <QByteArray>

// For the toolkit's start, while it lives: where the user has not chosen a platform
// (QT_QPA_PLATFORM unset), on Linux, the X server where one answers, else Wayland. A Wayland desktop with
// XWayland (GNOME's and KDE's default sessions) then runs the window through its X server, where the window
// manager places and frames it as designed. The choice stays in the environment: by the time the toolkit has
// started, so have its threads, and the environment is changed only while the process has one thread (the
// program starts no other programs that could inherit it).
class TPlatformChoice {
public:
    TPlatformChoice();
    TPlatformChoice(const TPlatformChoice&) = delete;
    TPlatformChoice& operator=(const TPlatformChoice&) = delete;

    // Whether a toolkit message of this category, said while starting, may be only about the X server tried in
    // vain before Wayland: such messages wait until the start tells (TriedPlatformStarted).
    bool MayBeAboutATriedPlatform(const QByteArray& category) const;
    // Once started: whether those messages are to be shown, that is whether the X server was not tried in vain.
    bool TriedPlatformStarted() const;

private:
    bool FChosen = false;
};

// Whether the toolkit tries the X server first: the one decision of where the window goes, which the choice above
// makes and what else depends on it (the desktop's appearance) follows, before and after the choice alike. On GNOME's
// and KDE's Wayland sessions, with both displays set and no platform chosen, it is the X server (XWayland).
bool XServerTriedFirst();
