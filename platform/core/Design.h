// SPDX-License-Identifier: MIT
// A form's stored design: its window settings and its controls, as plain data that the form loader builds from.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// How a control is laid out within its parent's client area.
enum TAlign { alNone, alTop, alClient };

// One bevel of a panel, one pixel wide.
enum TBevelCut { bvNone, bvLowered, bvRaised };

// Only the values the layer can build are named.
enum TBorderStyle { bsDialog };      // fixed-size dialog frame: title bar, system menu, close box; no min/max box
enum TPosition { poScreenCenter };   // centred on the screen when first shown
enum TColor { clBtnFace, clWindowText };
enum TFontCharset { SHIFTJIS_CHARSET };
enum TFontPitch { fpFixed };         // every single-byte character has the same width
enum TFontStyle { fsNone };          // regular weight, upright
enum TControlClass { cTPanel, cTButton };

struct TFontDesign {
    const char* Name;
    TFontCharset Charset;
    int Height;                       // negative: character height in pixels, internal leading not counted
    TFontPitch Pitch;
    TFontStyle Style;
    TColor Color;
};

struct TControlDesign {
    const char* Name;
    TControlClass Class;
    const char* Parent;
    int Left, Top, Width, Height;     // relative to the parent's client area
    TAlign Align;
    TBevelCut BevelOuter, BevelInner; // panels only
    int TabOrder;
    const char* Caption;
    const char* OnClick;              // buttons only: a handler the form publishes, or nullptr
};

// What assistive technology is told of a control beyond what the screen shows: a name saying what the control is,
// and for a panel a description made from its caption whenever it is read (nullptr: none). An announced panel's
// description is also said, unasked, each time its caption changes: announcements made at the same moment are said
// once, the last of them.
struct TAccessibleDesign {
    const char* Control;
    const char* Name;
    std::string (*Describe)(std::string_view caption);
    bool Announced;
};

// Every field is read by the loader or the backend, but for two that are kept as records of the screen the design
// was measured on: PixelsPerInch turns the font's height into pixels, and TextHeight is not used, since the window
// scales as one at every density instead of by the measured height of "0".
struct TFormDesign {
    const char* Name;
    const char* Caption;
    TBorderStyle BorderStyle;
    int ClientWidth, ClientHeight;
    TPosition Position;
    int Left, Top;                    // stored place, unused with poScreenCenter
    TColor Color;
    TFontDesign Font;
    int PixelsPerInch;                // the screen the design was measured on
    int TextHeight;                   // height of "0" in the form's font on that screen (a record only)
    bool OldCreateOrder;              // OnCreate runs inside creation, as soon as the design is loaded: must be true
    const char* OnCreate;
    std::span<const TControlDesign> Controls; // in creation order
    std::span<const TAccessibleDesign> Accessibility;
};
