// SPDX-License-Identifier: MIT
// What the window tells an X11 window manager beyond what the toolkit writes, and its place where the window
// manager tells the frame only once the window is mapped. Nothing happens where the platform is not X11.
#pragma once

#include <QMargins>
#include <QPoint>

#include <functional>

class QWidget;

// Before the first show, once the native window exists: the functions the window offers the window manager
// (close, move and minimise; neither resize nor maximise), its decorations (a title and a border, no menu button,
// which would carry an icon), and the program's icon for the task bar. From then on the window keeps its place
// when a new window manager takes over from the running one.
void PrepareX11Window(QWidget* window);

// The X screen that the toolkit's windows go to: the one its connection was opened on, by the display name
// (DISPLAY=:0.1 is screen 1). 0 where the platform is not X11.
int DefaultX11Screen();

// After the first show, where the frame was not known before mapping: when the window manager tells the frame,
// the window moves once to where `place` puts its client area for that frame (device-independent pixels).
void PlaceOnceFramed(QWidget* window, std::function<QPoint(QMargins)> place);
