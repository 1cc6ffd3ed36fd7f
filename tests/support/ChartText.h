// The chart's rows as text the tests compare with: the start texts shifted a given number of times.
#pragma once

#include "Chart.h"

#include <QString>

#include <string>
#include <string_view>

namespace ChartText {

inline QString Text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// `row` shifted `times` semitones up.
inline QString Shifted(std::string_view row, int times)
{
    std::string text(row);
    for (int i = 0; i < times; ++i)
        text = ShiftRow(text);
    return Text(text);
}

} // namespace ChartText
