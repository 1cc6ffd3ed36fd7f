// SPDX-License-Identifier: MIT
// The chart's rows as the toolkit's suites expect them, as text (ChartStates.h writes them out).
#pragma once

#include "ChartStates.h"

#include <QString>

#include <string_view>

namespace ChartText {

inline QString Text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// `row` (SharpNames or FlatNames) after `times` presses of 変調.
inline QString Shifted(std::string_view row, int times)
{
    return Text(ChartStates::After(row, times));
}

} // namespace ChartText
