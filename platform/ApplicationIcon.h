// The application's icon for its task-bar entry, through the toolkit: the executable's MAINICON on Windows.
// Elsewhere none goes through the toolkit (on X11 the window sets its icon's pixels itself, X11Window.h).
#pragma once

#include <QIcon>

// Null where the program sets no icon of its own.
QIcon ApplicationIcon();
