// SPDX-License-Identifier: MIT
// The layer's plain arithmetic, in the design's pixels: where a panel paints, where aligned controls go, the tab
// order, where a centred window stands, and the application's title. No toolkit: every backend shares it.
#pragma once

#include "Design.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int Width = 0, Height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// Left and Top are inside, Left + Width and Top + Height just outside.
struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    TSize Size() const { return {Width, Height}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The widths of a window's frame around its client area.
struct TMargins {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TMargins&, const TMargins&) = default;
};

// Which of a bevel's two colours an edge takes: the lighter or the darker, whatever the toolkit calls them.
enum class TBevelColour { Light, Dark };

// One edge of a bevel's ring: a rectangle filled with one colour.
struct TBevelEdge {
    TRect Rect;
    TBevelColour Colour;
    friend bool operator==(const TBevelEdge&, const TBevelEdge&) = default;
};

struct TPanelGeometry {
    // The bevels as the rectangles to fill, the outer ring's first; nothing else paints a bevel. Raised, a ring is
    // light on its top and left edges and dark on its bottom and right; lowered, the reverse. The top and left edges
    // stop one bevel width short of the ring's right and bottom: the bottom and right edges take the top right,
    // bottom right and bottom left corners, the top and left edges the top left one. An empty ring has no edges, nor
    // has a ring too small for one (a ring one width wide has no top edge).
    std::vector<TBevelEdge> Bevels;
    TRect Inner;       // inside the bevels: filled with the panel's colour; aligned children go here
    TPoint Caption;    // top left of the caption's line: centred across, in the band (top + bottom - line) / 2
};

// textWidth is the caption's full advance, trailing blanks included; lineHeight the font's line height. A bevel
// is one design pixel wide; a backend that paints in device pixels gives all measures in them, the bevel's width
// too.
TPanelGeometry PanelGeometry(TSize size, TBevelCut outer, TBevelCut inner, int textWidth, int lineHeight,
                             int bevelWidth = 1);

struct TAlignItem {
    TAlign Align;
    TRect Bounds;      // as the design stores it: alTop keeps its height, alClient takes what is left, alNone stays
};

// The places of a parent's children in its client area. alTop controls stack from the top in the order of their
// Top, ties going to the one listed later; each takes the full width and keeps its own height as far as there is
// room. alClient then takes the rest. The stored bounds are read every time, so a parent that shrinks and grows
// again gives its children back their design.
std::vector<TRect> AlignControls(const TRect& clientArea, std::span<const TAlignItem> items);

struct TTabItem {
    int Parent;        // index of the parent item, or -1 for the form itself
    int TabOrder;
    bool TakesFocus;
};

// The controls that take the focus, in the order Tab walks them: depth first, each parent's children by their
// TabOrder (ties in the order listed).
std::vector<std::size_t> TabChain(std::span<const TTabItem> items);

// The order controls are read in, as they stand on the screen: top to bottom, then left to right, by their top
// left corners. True where the control at `a` comes before the one at `b`; for a stable sort, which keeps the order
// of two at the same place.
bool ReadsBefore(TPoint a, TPoint b);

// Where a window of outer size `outer` stands centred on `display` (a display's rectangle on the desktop): the space
// left on each side halved, truncated toward zero, never left of or above the display's top left corner.
TPoint CentredOrigin(const TRect& display, TSize outer);

// The application title an executable at this path gets: its file name without the folder, cut at its first full
// stop, every character after the first in lower case. The path is UTF-8; folders end at '/' or '\\'. What lower
// case is, beyond ASCII, the toolkit knows: `lower` turns a UTF-8 text to it.
std::string ApplicationTitleOf(std::string_view executablePath,
                               const std::function<std::string(std::string_view)>& lower);
