// SPDX-License-Identifier: MIT
// The window behind a control: for the Windows backend itself and for tests, never for the program's handlers.
#pragma once

#include <windows.h>

class TControl;

HWND Win32Window(const TControl& control);
