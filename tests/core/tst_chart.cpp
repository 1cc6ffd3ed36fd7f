// SPDX-License-Identifier: MIT
// The chart's rows and their one-semitone shift.
#include "Chart.h"

#include "ChartStates.h"
#include "Check.h"

#include <array>
#include <string>

namespace {
std::string Shifted(std::string_view start, int times)
{
    std::string text(start);
    for (int i = 0; i < times; ++i)
        text = ShiftRow(text);
    return text;
}

// The notes of each spelling, cell by cell from C: what a shifted row must show, written out independently of
// the row texts.
constexpr std::array<const char*, 12> Sharps = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr std::array<const char*, 12> Flats = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

std::string Cell(const char* note)
{
    return (std::string(note) + "  ").substr(0, 3);
}
} // namespace

CHECK_CASE(startTexts)
{
    CHECK_EQ(SharpNames, ChartStates::Sharps[0]);
    CHECK_EQ(FlatNames, ChartStates::Flats[0]);
}

CHECK_CASE(shift)
{
    struct Row {
        const char* Name;
        std::string_view Start;
        int Times;
    } rows[] = {
        {"sharps, once", SharpNames, 1},
        {"flats, once", FlatNames, 1},
        {"sharps, twice: ends on an altered note, one blank", SharpNames, 2},
        {"sharps, 11 times: B first, C second", SharpNames, 11},
        {"flats, 11 times", FlatNames, 11},
        {"sharps, 12 times: back at the start", SharpNames, 12},
        {"flats, 12 times: back at the start", FlatNames, 12},
        {"sharps, 25 times: one past two rounds", SharpNames, 25},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(Shifted(row.Start, row.Times), ChartStates::After(row.Start, row.Times));
    }
}

// After n shifts, cell k of a start row names the note n semitones above cell k: (k + n) mod 12 in the row's own
// spelling. Every state is 36 characters, the trailing blanks of the last cell included. The suites' table of the
// states says the same.
CHECK_CASE(transposition)
{
    for (const bool sharp : {true, false}) {
        const auto& names = sharp ? Sharps : Flats;
        std::string row(sharp ? SharpNames : FlatNames);
        for (int n = 0; n <= 24; ++n) {
            CHECK_ROW((sharp ? "sharps, shifted " : "flats, shifted ") + std::to_string(n) + " times");
            CHECK_EQ(row.size(), std::size_t{36});
            for (std::size_t k = 0; k < 12; ++k) {
                CHECK_EQ(row.substr(3 * k, 3), Cell(names[(k + std::size_t(n)) % 12]));
                CHECK_EQ(ChartStates::After(sharp ? SharpNames : FlatNames, n).substr(3 * k, 3),
                         Cell(names[(k + std::size_t(n)) % 12]));
            }
            row = ShiftRow(row);
        }
    }
}

// Texts of any length follow the same rule: the text joined with itself, from its fourth character, at most 36
// characters, and never padded.
CHECK_CASE(anyLength)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const auto first = [&](std::size_t n) { return letters.substr(0, n); };
    struct Row {
        const char* Name;
        std::string Text;
        std::string Expected;
    } rows[] = {
        {"empty stays empty", "", ""},
        {"one character: joined is 2, nothing from the 4th", "a", ""},
        {"two: the last character", "ab", "b"},
        {"three: unchanged", "abc", "abc"},
        {"four: 2n-3 = 5", "abcd", "dabcd"},
        {"blanks are kept, not trimmed", "a  b  ", "b  a  b  "},
        // 19 characters: 2 * 19 - 3 = 35, the last length below the cap.
        {"19: 35 characters", first(19), "DEFGHIJKLMNOPQRSABCDEFGHIJKLMNOPQRS"},
        // 20 characters: 2 * 20 - 3 = 37 is cut to 36: its own characters from the 4th, then its first 19.
        {"20: cut to 36", first(20), "DEFGHIJKLMNOPQRSTABCDEFGHIJKLMNOPQRS"},
        {"35: cut to 36", first(35), "DEFGHIJKLMNOPQRSTUVWXYZabcdefghiABCD"},
        {"37: cut to 36, one of its beginning", first(37), "DEFGHIJKLMNOPQRSTUVWXYZabcdefghijkAB"},
        // 39 or more: characters 4 to 39 of the text itself.
        {"39: its own 4th to 39th", first(39), "DEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm"},
        {"52: its own 4th to 39th", letters, "DEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm"},
        {"ten digits: 17", "0123456789", "34567890123456789"},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(ShiftRow(row.Text), row.Expected);
    }
}

// A row's transposition is read off its text: the number of shifts that turn a start text into it, in either
// spelling; a text that is no such shift has none.
CHECK_CASE(semitonesUp)
{
    struct Row {
        const char* Name;
        std::string_view Text;
        std::optional<int> Expected;
    } rows[] = {
        {"sharps as they start", ChartStates::Sharps[0], 0},
        {"flats as they start", ChartStates::Flats[0], 0},
        {"sharps, once", ChartStates::Sharps[1], 1},
        {"flats, once", ChartStates::Flats[1], 1},
        {"sharps, 7 times", ChartStates::Sharps[7], 7},
        {"flats, 11 times: the last before the start", ChartStates::Flats[11], 11},
        // Cells of both spellings in one row, or a row cut short, are no shift of a start text.
        {"spellings mixed", "C  C# D  Eb E  F  F# G  G# A  A# B  ", std::nullopt},
        {"trailing blanks trimmed", "C# D  D# E  F  F# G  G# A  A# B  C", std::nullopt},
        {"cells out of order", "C  D  C# D# E  F  F# G  G# A  A# B  ", std::nullopt},
        {"empty", "", std::nullopt},
        {"the stored caption", "Panel3", std::nullopt},
    };
    for (const Row& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(SemitonesUp(row.Text), row.Expected);
    }
}

CHECK_MAIN()
