// SPDX-License-Identifier: MIT
// The frame the window manager will put around a top-level window, known before the window is first shown.
#pragma once

#include <QMargins>

class QWidget;

// The frame's widths in the window's own (device-independent) pixels. The native window must exist (winId()).
// Where the desktop cannot say before mapping, the result is null.
QMargins FrameMarginsBeforeShow(QWidget* window);

// A frame as the window manager tells it, in device pixels, in `window`'s device-independent ones, where the
// window is placed.
QMargins FrameInWindowPixels(const QWidget* window, const QMargins& device);
