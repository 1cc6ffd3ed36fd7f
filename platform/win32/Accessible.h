// SPDX-License-Identifier: MIT
// What assistive technology reads of the layer's windows through Active Accessibility.
#pragma once

#include "Win32.h"

class TControl;

// The answer to WM_GETOBJECT for the client area of a form's or a panel's window. The form and a panel that
// holds other controls group their child windows, top to bottom as they stand; a panel without children is a
// row: static text whose name says what it is, whose value is its caption and whose description is what the
// design makes of the caption.
LRESULT AccessibleObject(HWND window, WPARAM flags, TControl& control);

// Tells assistive technology that a row's caption, and with it its value and description, has changed.
void AnnounceCaption(HWND window, const TControl& control);
