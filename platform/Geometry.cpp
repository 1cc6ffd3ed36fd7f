// Panel and alignment geometry.
#include "Geometry.h"

#include <algorithm>

namespace {
// Computes layout from its arguments alone: panel bevels are peeled off from the outside in,
// aligned children eat into a shrinking rectangle, and a window is centred on its display.
constexpr int BevelWidth = 1;

// Returns the area as it was and shrinks the caller's copy, so the outer bevel must be taken
// before the inner.
QRect Ring(QRect& area, TBevelCut cut)
{
    if (cut == bvNone)
        return {};
    const QRect ring = area;
    area.adjust(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
    return ring;
}
} // namespace

TPanelGeometry PanelGeometry(QSize size, TBevelCut outer, TBevelCut inner, int textWidth, int lineHeight)
{
    TPanelGeometry g;
    QRect area(QPoint(0, 0), size);
    g.OuterBevel = Ring(area, outer);
    g.InnerBevel = Ring(area, inner);
    g.Inner = area;
    // Exclusive right and bottom edges, as the band's rule counts them; '/' truncates toward zero.
    const int right = area.left() + area.width();
    const int bottom = area.top() + area.height();
    // With both bevels, a panel 100 wide spans 2 to 98 inside; text 50 wide starts at (2 + 98 -
    // 50) / 2 = 25.
    g.Caption = QPoint((area.left() + right - textWidth) / 2, (area.top() + bottom - lineHeight) / 2);
    return g;
}

std::vector<QRect> AlignControls(const QRect& clientArea, const std::vector<TAlignItem>& items)
{
    std::vector<QRect> places(items.size());
    std::vector<std::size_t> tops;
    for (std::size_t i = 0; i < items.size(); ++i) {
        places[i] = items[i].Bounds;
        if (items[i].Align == alTop)
            tops.push_back(i);
    }
    std::stable_sort(tops.begin(), tops.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].Bounds.top() < items[b].Bounds.top(); });

    QRect rest = clientArea;
    for (std::size_t i : tops) {
        // In 200 pixels, heights 150 and 80 become 150 and 50.
        const int height = std::min(items[i].Bounds.height(), rest.height());
        places[i] = QRect(rest.left(), rest.top(), rest.width(), height);
        rest.setTop(rest.top() + height);
    }
    // Needs its own pass: an alClient item may be listed before the alTop ones.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Align == alClient)
            places[i] = rest;
    return places;
}

QPoint CentredOrigin(const QRect& display, QSize outer)
{
    // An oversized window gets offset 0, not a negative one.
    const int x = std::max(0, (display.width() - outer.width()) / 2);
    const int y = std::max(0, (display.height() - outer.height()) / 2);
    return display.topLeft() + QPoint(x, y);
}
