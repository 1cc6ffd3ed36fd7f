// SPDX-License-Identifier: MIT
// How the tests of the core show the layer's rectangles and points when a check fails.
#pragma once

#include "Layout.h"

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const TRect& r)
{
    return out << "(" << r.Left << ", " << r.Top << ", " << r.Width << " x " << r.Height << ")";
}

inline std::ostream& operator<<(std::ostream& out, const TPoint& p)
{
    return out << "(" << p.X << ", " << p.Y << ")";
}

inline std::ostream& operator<<(std::ostream& out, const TSize& s)
{
    return out << s.Width << " x " << s.Height;
}

inline std::ostream& operator<<(std::ostream& out, const TBevelEdge& e)
{
    return out << e.Rect << (e.Colour == TBevelColour::Light ? " light" : " dark");
}
