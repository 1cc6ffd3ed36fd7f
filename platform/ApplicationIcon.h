// The application's icon for its task-bar entry: the executable's MAINICON on Windows. Elsewhere the desktop
// finds it through the program's desktop entry, and the program sets none.
#pragma once

#include <QIcon>

// Null where the program sets no icon of its own.
QIcon ApplicationIcon();
