// Where a panel paints and where aligned controls go: plain rectangle arithmetic, tested on its own.
#pragma once

#include "Controls.h"

#include <QRect>
#include <vector>

struct TPanelGeometry {
    QRect OuterBevel;  // the outer bevel's one-pixel ring; null when the bevel is none
    QRect InnerBevel;  // the inner bevel's ring, just inside the outer one; null when none
    QRect Inner;       // inside the bevels: filled with the panel's colour; aligned children go here
    QPoint Caption;    // top left of the caption's line: centred across, in the band (top + bottom - line) / 2
};

// textWidth is the caption's full advance, trailing blanks included; lineHeight the font's line height.
TPanelGeometry PanelGeometry(QSize size, TBevelCut outer, TBevelCut inner, int textWidth, int lineHeight);

struct TAlignItem {
    TAlign Align;
    QRect Bounds;      // as stored; alTop keeps its height, alClient takes what is left, alNone stays
};

// The places of a parent's children. alTop controls stack from the top of the client area in the order of
// their Top, ties going to the one listed later; each takes the full width. alClient then takes the rest.
std::vector<QRect> AlignControls(const QRect& clientArea, const std::vector<TAlignItem>& items);

// The top left of a window of outer size `outer` centred on `display`, never left of or above it.
QPoint CentredOrigin(const QRect& display, QSize outer);
