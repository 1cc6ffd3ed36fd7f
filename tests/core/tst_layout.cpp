// SPDX-License-Identifier: MIT
// The layer's plain arithmetic: panel geometry, alignment, the tab chain, centring, the reading order and the
// application title.
#include "Layout.h"

#include "Check.h"
#include "LayoutPrint.h"

#include <vector>

CHECK_CASE(panel)
{
    struct Row {
        const char* Name;
        TSize Size;
        TBevelCut Outer, Inner;
        int TextWidth, LineHeight;
        TRect Area;
        TPoint Caption;
    } rows[] = {
        // 36 characters of 8 pixels = 288; x = (1 + 397 - 288) / 2 = 55, y = (1 + 23 - 17) / 2 = 3 (3.5 cut).
        {"row, 24 high", {398, 24}, bvLowered, bvNone, 288, 17, {1, 1, 396, 22}, {55, 3}},
        // The last row is one pixel lower, yet its band starts on the same line: (1 + 22 - 17) / 2 = 3.
        {"last row, 23 high", {398, 23}, bvLowered, bvNone, 288, 17, {1, 1, 396, 21}, {55, 3}},
        // The bar: raised rim, sunken field one pixel further in; (2 + 29 - 17) / 2 = 7.
        {"bar, two bevels", {400, 31}, bvRaised, bvLowered, 0, 17, {2, 2, 396, 27}, {200, 7}},
        {"no bevel", {10, 10}, bvNone, bvNone, 4, 4, {0, 0, 10, 10}, {3, 3}},
        // Wider than the panel: centred all the same, starting left of the area; (1 + 99 - 288) / 2 = -94.
        {"caption wider than the panel", {100, 24}, bvLowered, bvNone, 288, 17, {1, 1, 98, 22}, {-94, 3}},
        // A band taller than the area starts above it: (1 + 6 - 17) / 2 = -5, truncated toward zero.
        {"line taller than the panel", {20, 7}, bvLowered, bvNone, 0, 17, {1, 1, 18, 5}, {10, -5}},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        const TPanelGeometry g = PanelGeometry(row.Size, row.Outer, row.Inner, row.TextWidth, row.LineHeight);
        CHECK_EQ(g.Inner, row.Area);
        CHECK_EQ(g.Caption, row.Caption);
    }
}

// Every bevel pixel, edge by edge: which colour each edge of each ring takes, and which edges the corners go to.
CHECK_CASE(bevels)
{
    constexpr TBevelColour L = TBevelColour::Light, D = TBevelColour::Dark;
    struct Row {
        const char* Name;
        TSize Size;
        TBevelCut Outer, Inner;
        int Width;
        std::vector<TBevelEdge> Edges;  // top, left, bottom, right; the outer ring's first
    } rows[] = {
        // A row, sunken: dark top and left, light bottom and right with the three other corners.
        {"lowered row", {398, 24}, bvLowered, bvNone, 1,
         {{{0, 0, 397, 1}, D}, {{0, 0, 1, 23}, D}, {{0, 23, 398, 1}, L}, {{397, 0, 1, 24}, L}}},
        {"raised frame", {400, 97}, bvRaised, bvNone, 1,
         {{{0, 0, 399, 1}, L}, {{0, 0, 1, 96}, L}, {{0, 96, 400, 1}, D}, {{399, 0, 1, 97}, D}}},
        // The bar: a raised rim around a sunken field, one pixel further in.
        {"bar", {400, 31}, bvRaised, bvLowered, 1,
         {{{0, 0, 399, 1}, L}, {{0, 0, 1, 30}, L}, {{0, 30, 400, 1}, D}, {{399, 0, 1, 31}, D},
          {{1, 1, 397, 1}, D}, {{1, 1, 1, 28}, D}, {{1, 29, 398, 1}, L}, {{398, 1, 1, 29}, L}}},
        // At twice the design's density each edge is two device pixels wide and the corners split as squares.
        {"bar, two pixels wide", {800, 62}, bvRaised, bvLowered, 2,
         {{{0, 0, 798, 2}, L}, {{0, 0, 2, 60}, L}, {{0, 60, 800, 2}, D}, {{798, 0, 2, 62}, D},
          {{2, 2, 794, 2}, D}, {{2, 2, 2, 56}, D}, {{2, 58, 796, 2}, L}, {{796, 2, 2, 58}, L}}},
        {"inner alone", {10, 10}, bvNone, bvRaised, 1,
         {{{0, 0, 9, 1}, L}, {{0, 0, 1, 9}, L}, {{0, 9, 10, 1}, D}, {{9, 0, 1, 10}, D}}},
        {"no bevel", {10, 10}, bvNone, bvNone, 1, {}},
        // A ring one pixel square is all corner: the bottom and right edges take it.
        {"one pixel", {1, 1}, bvRaised, bvNone, 1, {{{0, 0, 1, 1}, D}, {{0, 0, 1, 1}, D}}},
        // Nothing inside the outer ring is left for the inner one.
        {"no room inside", {2, 2}, bvRaised, bvLowered, 1,
         {{{0, 0, 1, 1}, L}, {{0, 0, 1, 1}, L}, {{0, 1, 2, 1}, D}, {{1, 0, 1, 2}, D}}},
        {"empty", {0, 5}, bvRaised, bvRaised, 1, {}},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(PanelGeometry(row.Size, row.Outer, row.Inner, 0, 0, row.Width).Bevels, row.Edges);
    }
}

CHECK_CASE(align)
{
    struct Row {
        const char* Name;
        TRect Area;
        std::vector<TAlignItem> Items;
        std::vector<TRect> Expected;
    } rows[] = {
        // The chart frame as designed: listed Panel2 (top 1), Panel3 (49), Panel5 (25), Panel6 (client).
        {"rows stack by their Top, the last row takes the rest",
         {1, 1, 398, 95},
         {{alTop, {1, 1, 398, 24}}, {alTop, {1, 49, 398, 24}}, {alTop, {1, 25, 398, 24}}, {alClient, {1, 73, 398, 23}}},
         {{1, 1, 398, 24}, {1, 49, 398, 24}, {1, 25, 398, 24}, {1, 73, 398, 23}}},
        {"same Top: the one listed later goes below",
         {0, 0, 100, 100},
         {{alTop, {5, 0, 50, 10}}, {alTop, {0, 0, 80, 20}}},
         {{0, 0, 100, 10}, {0, 10, 100, 20}}},
        {"stored places above the area do not matter, only their order",
         {0, 0, 100, 100},
         {{alTop, {0, 70, 10, 10}}, {alTop, {0, -5, 10, 30}}},
         {{0, 30, 100, 10}, {0, 0, 100, 30}}},
        {"client takes what the tops leave; unaligned controls stay",
         {0, 0, 400, 128},
         {{alTop, {0, 0, 400, 97}}, {alClient, {0, 97, 400, 31}}, {alNone, {240, 3, 75, 25}}},
         {{0, 0, 400, 97}, {0, 97, 400, 31}, {240, 3, 75, 25}}},
        {"a larger window: tops keep their height across the width, client takes the rest, unaligned stay",
         {0, 0, 1280, 1024},
         {{alTop, {0, 0, 400, 97}}, {alClient, {0, 97, 400, 31}}, {alNone, {240, 3, 75, 25}}},
         {{0, 0, 1280, 97}, {0, 97, 1280, 927}, {240, 3, 75, 25}}},
        {"tops taller than the area are cut to it, client gets nothing",
         {0, 0, 50, 30},
         {{alTop, {0, 0, 50, 20}}, {alTop, {0, 20, 50, 20}}, {alClient, {}}},
         {{0, 0, 50, 20}, {0, 20, 50, 10}, {0, 30, 50, 0}}},
        {"an area with no height: every top is 0 high",
         {1, 1, 398, -2},
         {{alTop, {1, 1, 398, 24}}, {alClient, {1, 25, 398, 23}}},
         {{1, 1, 398, 0}, {1, 1, 398, 0}}},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(AlignControls(row.Area, row.Items), row.Expected);
    }
}

CHECK_CASE(tabChain)
{
    struct Row {
        const char* Name;
        std::vector<TTabItem> Items;
        std::vector<std::size_t> Expected;
    } rows[] = {
        // The chart: the frame and its rows take no focus; the bar's buttons do, 変調 first.
        {"the chart's controls",
         {{-1, 0, false}, {0, 0, false}, {0, 1, false}, {0, 2, false}, {0, 3, false}, {-1, 1, false}, {5, 0, true},
          {5, 1, true}},
         {6, 7}},
        {"by TabOrder, not by the order listed", {{-1, 1, true}, {-1, 0, true}}, {1, 0}},
        {"equal TabOrder: in the order listed", {{-1, 0, true}, {-1, 0, true}}, {0, 1}},
        {"depth first: a parent's children before its next sibling",
         {{-1, 0, false}, {-1, 1, true}, {0, 0, true}, {0, 1, true}},
         {2, 3, 1}},
        {"nothing takes the focus", {{-1, 0, false}}, {}},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(TabChain(row.Items), row.Expected);
    }
}

CHECK_CASE(centre)
{
    struct Row {
        const char* Name;
        TRect Display;
        TSize Outer;
        TPoint Expected;
    } rows[] = {
        // The window with an openbox frame: 400 x 128 client, frame 1, 1, 20, 1.
        {"1280 x 1024", {0, 0, 1280, 1024}, {402, 149}, {439, 437}},
        {"odd remainders are cut", {0, 0, 1281, 1025}, {402, 150}, {439, 437}},
        {"1025 x 769 with a 37-pixel title bar", {0, 0, 1025, 769}, {400, 165}, {312, 302}},
        {"wider than the display: its left edge at 0", {0, 0, 320, 200}, {402, 149}, {0, 25}},
        {"larger than the display: at its corner", {0, 0, 300, 100}, {402, 149}, {0, 0}},
        // A display that does not start at the desktop's corner: another one stands left of it or above it.
        {"right of another display", {1280, 0, 1280, 1024}, {402, 149}, {1719, 437}},
        {"below another display", {0, 768, 1024, 768}, {402, 149}, {311, 1077}},
        {"odd corner and size: the halves cut within the display", {1281, 3, 1025, 769}, {400, 165}, {1593, 305}},
        {"left of the desktop's origin: cut toward zero within the display", {-1025, -769, 1025, 769}, {400, 165},
         {-713, -467}},
        {"wider than a display right of another: at the display's left edge", {1280, 0, 320, 200}, {402, 149},
         {1280, 25}},
        {"larger than a display below and right of another: at its corner", {1280, 1024, 300, 100}, {402, 149},
         {1280, 1024}},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(CentredOrigin(row.Display, row.Outer), row.Expected);
    }
}

CHECK_CASE(reading_order)
{
    const struct Row {
        const char* Name;
        TPoint A, B;
        bool Before;
    } rows[] = {
        {"higher first, whatever stands left", {300, 0}, {0, 24}, true},
        {"lower after", {0, 24}, {300, 0}, false},
        {"on one line: left first", {239, 2}, {319, 2}, true},
        {"on one line: right after", {319, 2}, {239, 2}, false},
        {"at one place: neither first", {5, 5}, {5, 5}, false},
        {"above the origin", {0, -3}, {-10, 0}, true},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(ReadsBefore(row.A, row.B), row.Before);
    }
}

CHECK_CASE(title)
{
    // The part that is lowered is marked, so the rows show what the rule hands to the toolkit's lower case.
    // (Appended, not joined with +: MinGW's GCC 12 warns of an overlap in "<" + std::string at -O3, wrongly.)
    const auto lower = [](std::string_view text) {
        std::string marked = "<";
        marked.append(text).append(">");
        return marked;
    };
    struct Row {
        const char* Name;
        const char* Path;
        std::string Expected;
    } rows[] = {
        {"installed", "/usr/bin/henchou", "h<enchou>"},
        {"cut at the first full stop", "/opt/a.b/Chart.tool.bin", "C<hart>"},
        {"a Windows path", "C:\\Program Files\\Henchou\\HENCHOU.EXE", "H<ENCHOU>"},
        {"nothing before the full stop", "/opt/.hidden", ""},
        {"one character", "/x/Q", "Q"},
        {"the first character takes two bytes", "/x/ÄÖÜ", "Ä<ÖÜ>"},
        {"the first character takes three bytes", "/x/変調", "変<調>"},
        {"no folder", "HenChou", "H<enChou>"},
        {"a folder and no name", "/usr/bin/", ""},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(ApplicationTitleOf(row.Path, lower), row.Expected);
    }
}

CHECK_MAIN()
