// Which display the toolkit opens where the user chose none, and what it leaves on the standard error while it
// tries them.
#pragma once

#include <QByteArray>

// For the toolkit's start, from construction to Started() or Failed():
// - Where the user has not chosen a platform (QT_QPA_PLATFORM unset), on Linux: the X server where one answers,
//   else Wayland. A Wayland desktop with XWayland (GNOME's and KDE's default sessions) then runs the window
//   through its X server, where the window manager places and frames it as designed. The choice is not left in
//   the environment for programs started later.
// - What the toolkit's libraries write straight to the standard error (libwayland does, past any message
//   handler) is held back, and written out only if the start succeeds.
class TPlatformChoice {
public:
    TPlatformChoice();
    ~TPlatformChoice();
    TPlatformChoice(const TPlatformChoice&) = delete;
    TPlatformChoice& operator=(const TPlatformChoice&) = delete;

    // The toolkit has started: the standard error as it was, with what was held back.
    void Started();
    // It could not start: the standard error as it was, without what was held back. Safe in the fatal handler.
    static void Failed();

    // Whether a toolkit message from the start is only about a platform tried in vain before the one that
    // started (the X server was tried first and Wayland took over): such messages are not shown.
    bool OnlyAboutATriedPlatform(const QByteArray& category) const;

private:
    bool FChosen = false;
};
