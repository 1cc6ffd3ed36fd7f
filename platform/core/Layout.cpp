// SPDX-License-Identifier: MIT
// Panel and alignment geometry, the tab chain, centring and the title rule.
#include "Layout.h"

#include <algorithm>
#include <functional>

namespace {
// The ring a bevel `width` wide paints, taken off the outside of `area`.
TRect Ring(TRect& area, TBevelCut cut, int width)
{
    // With no bevel the area stays whole, so the next ring or the caption starts at the same edge.
    if (cut == bvNone)
        return {};
    const TRect ring = area;
    area = {area.Left + width, area.Top + width, area.Width - 2 * width, area.Height - 2 * width};
    return ring;
}

// The edges of a ring `width` wide: top, left, bottom, right.
void AddBevel(std::vector<TBevelEdge>& edges, const TRect& r, TBevelCut cut, int width)
{
    if (cut == bvNone || r.Width <= 0 || r.Height <= 0)
        return;
    const TBevelColour topLeft = cut == bvRaised ? TBevelColour::Light : TBevelColour::Dark;
    const TBevelColour bottomRight = cut == bvRaised ? TBevelColour::Dark : TBevelColour::Light;
    const int right = r.Left + r.Width, bottom = r.Top + r.Height;
    // Top and left stop one width short, while bottom and right run the full length. The top right
    // and bottom left corners therefore take the bottom and right colour, with no pixel claimed by
    // both colours.
    const TBevelEdge ring[] = {
        {{r.Left, r.Top, r.Width - width, width}, topLeft},
        {{r.Left, r.Top, width, r.Height - width}, topLeft},
        {{r.Left, bottom - width, r.Width, width}, bottomRight},
        {{right - width, r.Top, width, r.Height}, bottomRight},
    };
    // A ring no wider than its bevel leaves a top edge of no width; such empty edges are dropped.
    for (const TBevelEdge& edge : ring)
        if (edge.Rect.Width > 0 && edge.Rect.Height > 0)
            edges.push_back(edge);
}
} // namespace

// The outer ring must be taken first, as the inner one starts from what it leaves. A 100 x 20
// panel with two bevels 1 wide has an inner area of 96 x 16 at 2,2. Text 40 wide and 12 high then
// goes to (2 + 98 - 40) / 2 = 30 and (2 + 18 - 12) / 2 = 4. Text wider than the area sticks out on
// both sides, so its left can be negative.
TPanelGeometry PanelGeometry(TSize size, TBevelCut outer, TBevelCut inner, int textWidth, int lineHeight,
                             int bevelWidth)
{
    TPanelGeometry g;
    TRect area{0, 0, size.Width, size.Height};
    const TRect outerRing = Ring(area, outer, bevelWidth);
    const TRect innerRing = Ring(area, inner, bevelWidth);
    AddBevel(g.Bevels, outerRing, outer, bevelWidth);
    AddBevel(g.Bevels, innerRing, inner, bevelWidth);
    g.Inner = area;
    // Right and bottom count just outside the area; '/' truncates toward zero.
    const int right = area.Left + area.Width;
    const int bottom = area.Top + area.Height;
    g.Caption = {(area.Left + right - textWidth) / 2, (area.Top + bottom - lineHeight) / 2};
    return g;
}

// The places come back in the order of `items`, whatever order they were worked out in. An alNone
// item keeps its stored bounds, even outside the area.
std::vector<TRect> AlignControls(const TRect& clientArea, std::span<const TAlignItem> items)
{
    std::vector<TRect> places(items.size());
    std::vector<std::size_t> tops;
    for (std::size_t i = 0; i < items.size(); ++i) {
        places[i] = items[i].Bounds;
        if (items[i].Align == alTop)
            tops.push_back(i);
    }
    // Stable: of two with the same Top, the one listed later goes below.
    std::stable_sort(tops.begin(), tops.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].Bounds.Top < items[b].Bounds.Top; });
    TRect rest = clientArea;
    for (std::size_t i : tops) {
        // In an area 100 high, tops of 30 and 90 get 30 and 70, and nothing is left for alClient.
        // The inner max keeps the upper limit from falling below 0, which std::clamp does not
        // allow.
        const int height = std::clamp(items[i].Bounds.Height, 0, std::max(rest.Height, 0));
        places[i] = {rest.Left, rest.Top, rest.Width, height};
        rest.Top += height;
        rest.Height -= height;
    }
    // This has to wait until all the tops have taken their share. Several alClient items all get
    // the same rectangle.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Align == alClient)
            places[i] = {rest.Left, rest.Top, rest.Width, std::max(rest.Height, 0)};
    return places;
}

// Walks the tree depth first from the root, -1, with siblings by TabOrder and equal ones in listed
// order. A panel's buttons thus come together at the panel's turn: a panel of order 0 holding
// buttons 0 and 1 puts both before a sibling button of order 1. An item whose parents do not lead
// back to -1 is left out.
std::vector<std::size_t> TabChain(std::span<const TTabItem> items)
{
    std::vector<std::size_t> chain;
    const std::function<void(int)> visit = [&](int parent) {
        std::vector<std::size_t> children;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].Parent == parent)
                children.push_back(i);
        std::stable_sort(children.begin(), children.end(),
                         [&](std::size_t a, std::size_t b) { return items[a].TabOrder < items[b].TabOrder; });
        for (std::size_t child : children) {
            if (items[child].TakesFocus)
                chain.push_back(child);
            visit(static_cast<int>(child));
        }
    };
    visit(-1);
    return chain;
}

// A strict order, as sorting needs: equal points come before each other in neither direction.
bool ReadsBefore(TPoint a, TPoint b)
{
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

// A window larger than the display starts at the display's top left instead of beyond it: 1000
// wide on 800 gives an offset of 0, not -100.
TPoint CentredOrigin(const TRect& display, TSize outer)
{
    return {display.Left + std::max(0, (display.Width - outer.Width) / 2),
            display.Top + std::max(0, (display.Height - outer.Height) / 2)};
}

// The name ends at its first dot, so "/opt/CHART.v2.exe" gives "C" followed by lower("HART").
// Without a separator, npos + 1 wraps to 0 and the whole path is the name.
std::string ApplicationTitleOf(std::string_view executablePath,
                               const std::function<std::string(std::string_view)>& lower)
{
    std::string_view name = executablePath.substr(executablePath.find_last_of("/\\") + 1);
    name = name.substr(0, name.find('.'));
    // The first character may take several bytes of UTF-8.
    std::size_t first = name.empty() ? 0 : 1;
    // Bytes of the form 10xxxxxx continue a character, so `first` moves past them and the
    // character is never split between the kept part and `lower`.
    while (first < name.size() && (static_cast<unsigned char>(name[first]) & 0xC0) == 0x80)
        ++first;
    return std::string(name.substr(0, first)) + (first < name.size() ? lower(name.substr(first)) : std::string());
}
