// SPDX-License-Identifier: MIT
// Loading a window's font on a thread of its own while the window is being built and mapped, where a thread
// can be had.
#pragma once

#include <QFont>
#include <QString>

#include <thread>

// The first use of a font is the slowest step of the window's start: the font configuration is read, the font
// database filled, the design's faces and their stand-ins looked up. None of it needs the window, so it runs
// beside the window's creation and the wait for the window manager, and the first paint finds it done. The
// thread only prepares what the toolkit shares between threads; the window draws on its own thread as ever.
// It is a gain, never a need: where no thread can be started (a limit on the user's processes), or where the
// process's memory is limited (a second thread's allocations would take much of it), nothing is prepared and the
// first paint loads the font itself, as it would without this.
class TFontWarmUp {
public:
    // Starts measuring `sample` in `font`; the toolkit's application object must exist. The font must be a copy
    // of its own, given to no widget: a font keeps the faces it has found, and they are not for two threads.
    TFontWarmUp(const QFont& font, QString sample);
    // Waits for the thread, if there is one.
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp&) = delete;
    TFontWarmUp& operator=(const TFontWarmUp&) = delete;

private:
    std::thread FThread;
};
