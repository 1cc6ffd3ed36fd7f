// SPDX-License-Identifier: MIT
// The chart's rows as the tests expect them, written out: each spelling in each of its twelve states.
#pragma once

#include "Chart.h"

#include <QString>

#include <string_view>

namespace ChartText {

inline QString Text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// State n is the start row transposed n semitones up.
inline constexpr std::string_view SharpStates[12] = {
    "C  C# D  D# E  F  F# G  G# A  A# B  ", "C# D  D# E  F  F# G  G# A  A# B  C  ", "D  D# E  F  F# G  G# A  A# B  C  C# ",
    "D# E  F  F# G  G# A  A# B  C  C# D  ", "E  F  F# G  G# A  A# B  C  C# D  D# ", "F  F# G  G# A  A# B  C  C# D  D# E  ",
    "F# G  G# A  A# B  C  C# D  D# E  F  ", "G  G# A  A# B  C  C# D  D# E  F  F# ", "G# A  A# B  C  C# D  D# E  F  F# G  ",
    "A  A# B  C  C# D  D# E  F  F# G  G# ", "A# B  C  C# D  D# E  F  F# G  G# A  ", "B  C  C# D  D# E  F  F# G  G# A  A# ",
};
inline constexpr std::string_view FlatStates[12] = {
    "C  Db D  Eb E  F  Gb G  Ab A  Bb B  ", "Db D  Eb E  F  Gb G  Ab A  Bb B  C  ", "D  Eb E  F  Gb G  Ab A  Bb B  C  Db ",
    "Eb E  F  Gb G  Ab A  Bb B  C  Db D  ", "E  F  Gb G  Ab A  Bb B  C  Db D  Eb ", "F  Gb G  Ab A  Bb B  C  Db D  Eb E  ",
    "Gb G  Ab A  Bb B  C  Db D  Eb E  F  ", "G  Ab A  Bb B  C  Db D  Eb E  F  Gb ", "Ab A  Bb B  C  Db D  Eb E  F  Gb G  ",
    "A  Bb B  C  Db D  Eb E  F  Gb G  Ab ", "Bb B  C  Db D  Eb E  F  Gb G  Ab A  ", "B  C  Db D  Eb E  F  Gb G  Ab A  Bb ",
};

// `row` (SharpNames or FlatNames) after `times` presses of 変調.
inline QString Shifted(std::string_view row, int times)
{
    return Text((row == SharpNames ? SharpStates : FlatStates)[times % 12]);
}

} // namespace ChartText
