// The application's icon, from where the desktop keeps it: the executable's MAINICON on Windows, the icon theme
// elsewhere.
#pragma once

#include <QIcon>

// Null where the desktop has no icon for the program (for instance when it runs from its build folder).
QIcon ApplicationIcon();
