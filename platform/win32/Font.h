// SPDX-License-Identifier: MIT
// The form's font on Windows: the design's face where the system really gives it, else a stand-in.
#pragma once

#include "Win32.h"

struct TWinFont {
    HFONT Handle = nullptr;
    int LineHeight = 0; // device pixels
};

// The design's font at `dpi`. The face asked for is taken only when the face the font mapper gives for it is fixed
// pitch and has the glyphs the window draws; otherwise a fixed-pitch face of the design's character set, and
// where there is none, any fixed-pitch face. The caller deletes the handle.
TWinFont CreateDesignFont(const TFontDesign& design, int designPixelsPerInch, UINT dpi);
