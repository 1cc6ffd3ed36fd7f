// SPDX-License-Identifier: MIT
// The chart's rows as the suites expect them, written out once for all of them: each spelling in each of its twelve
// states. Plain C++, for the core suites and the toolkit's alike.
#pragma once

#include "Chart.h"

#include <string_view>

namespace ChartStates {

// State n is the start row transposed n semitones up.
inline constexpr std::string_view Sharps[12] = {
    "C  C# D  D# E  F  F# G  G# A  A# B  ", "C# D  D# E  F  F# G  G# A  A# B  C  ", "D  D# E  F  F# G  G# A  A# B  C  C# ",
    "D# E  F  F# G  G# A  A# B  C  C# D  ", "E  F  F# G  G# A  A# B  C  C# D  D# ", "F  F# G  G# A  A# B  C  C# D  D# E  ",
    "F# G  G# A  A# B  C  C# D  D# E  F  ", "G  G# A  A# B  C  C# D  D# E  F  F# ", "G# A  A# B  C  C# D  D# E  F  F# G  ",
    "A  A# B  C  C# D  D# E  F  F# G  G# ", "A# B  C  C# D  D# E  F  F# G  G# A  ", "B  C  C# D  D# E  F  F# G  G# A  A# ",
};
inline constexpr std::string_view Flats[12] = {
    "C  Db D  Eb E  F  Gb G  Ab A  Bb B  ", "Db D  Eb E  F  Gb G  Ab A  Bb B  C  ", "D  Eb E  F  Gb G  Ab A  Bb B  C  Db ",
    "Eb E  F  Gb G  Ab A  Bb B  C  Db D  ", "E  F  Gb G  Ab A  Bb B  C  Db D  Eb ", "F  Gb G  Ab A  Bb B  C  Db D  Eb E  ",
    "Gb G  Ab A  Bb B  C  Db D  Eb E  F  ", "G  Ab A  Bb B  C  Db D  Eb E  F  Gb ", "Ab A  Bb B  C  Db D  Eb E  F  Gb G  ",
    "A  Bb B  C  Db D  Eb E  F  Gb G  Ab ", "Bb B  C  Db D  Eb E  F  Gb G  Ab A  ", "B  C  Db D  Eb E  F  Gb G  Ab A  Bb ",
};

// `start` (SharpNames or FlatNames) after `presses` presses of 変調.
constexpr std::string_view After(std::string_view start, int presses)
{
    return (start == SharpNames ? Sharps : Flats)[presses % 12];
}

} // namespace ChartStates
