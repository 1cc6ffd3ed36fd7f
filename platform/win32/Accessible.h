// SPDX-License-Identifier: MIT
// What assistive technology reads of the layer's windows through Active Accessibility, and what it is told of changes.
#pragma once

#include "Win32.h"

#include <string>
#include <vector>

class TControl;
class TPanel;
struct TAnnouncementProvider;

// The answer to WM_GETOBJECT for the client area of a form's or a panel's window. The form and a panel that
// holds other controls group their child windows, top to bottom as they stand; a panel without children is a
// row: static text whose name says what it is, whose value is its caption and whose description is what the
// design makes of the caption.
// Null where the system lacks Active Accessibility. The first answer loads it and has the thread join COM.
LRESULT AccessibleObject(HWND window, WPARAM flags, TControl& control);
// The thread leaves COM, if an answer had it join (at the toolkit's end).
void EndAccessibility();

// What a form tells assistive technology of its rows' changes. A change waits until nothing more has changed for a
// moment: a storm of presses, or a held key, is told once, as it ends, with the last state. Then each row that
// changed tells Active Accessibility's clients once that its value and description have changed, and the last
// description an announced row gave is said through UI Automation's notification (Windows 10 1709 and later;
// looked up when first needed, so that an older system runs the program without it). NVDA and Narrator say that
// notification, where they ignore a changed value of static text that does not have the focus.
class TAnnouncements {
public:
    explicit TAnnouncements(HWND form);
    ~TAnnouncements();
    TAnnouncements(const TAnnouncements&) = delete;
    TAnnouncements& operator=(const TAnnouncements&) = delete;

    // A row's caption has changed: told once the changes pause, if the form is on the screen (the captions its
    // creation sets are no news).
    void CaptionChanged(HWND window, const TPanel& row);
    // The form's timer that ends the pause: tells what has changed. True if it was that timer.
    bool Timer(WPARAM id);
    // The answer to WM_GETOBJECT for UI Automation's root object of the form's window, or 0.
    LRESULT Object(WPARAM wParam, LPARAM lParam);

    // How long a change waits for the next: longer than the gaps of a storm of presses or of a held key's repeats
    // (30 ms or so), short enough to seem at once.
    static constexpr UINT Pause = 150;

private:
    HWND FForm;
    std::vector<HWND> FChanged;
    std::wstring FText;
    TAnnouncementProvider* FProvider = nullptr;
};
