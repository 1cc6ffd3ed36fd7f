// SPDX-License-Identifier: MIT
// The transposition chart's rows: the two spellings of the chromatic scale and the one-semitone shift.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Twelve cells of three characters, from C upwards; each note left-aligned in its cell and filled with blanks.
inline constexpr std::string_view SharpNames = "C  C# D  D# E  F  F# G  G# A  A# B  ";
inline constexpr std::string_view FlatNames = "C  Db D  Eb E  F  Gb G  Ab A  Bb B  ";

// The row one semitone higher: the text joined with itself, from its fourth character, at most 36 characters.
// On a 36-character row the first cell moves to the end; twelve shifts give the row back.
// Defined for every text: shorter or longer texts follow the same rule (see Chart.cpp).
std::string ShiftRow(std::string_view text);

// How many semitones up a row stands over its start text in its own spelling: n (0 to 11) when the row is SharpNames
// or FlatNames shifted n times, none when it is neither. Read off the text alone; nothing counts the shifts.
std::optional<int> SemitonesUp(std::string_view row);
