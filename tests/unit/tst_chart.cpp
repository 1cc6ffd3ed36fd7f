// The chart's rows and their one-semitone shift.
#include "Chart.h"
#include "UnitTest.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {
std::string Shifted(std::string text, int times)
{
    for (int i = 0; i < times; ++i)
        text = ShiftRow(text);
    return text;
}

// The notes of each spelling, cell by cell from C: what a shifted row must show, written out independently of
// the row texts.
constexpr std::array<const char*, 12> Sharps = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr std::array<const char*, 12> Flats = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

const std::string sharps(SharpNames);
const std::string flats(FlatNames);
const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
} // namespace

TEST(startTexts)
{
    CHECK_EQ(SharpNames.size(), 36u);
    CHECK_EQ(FlatNames.size(), 36u);
    for (std::size_t cell = 0; cell < 12; ++cell) {
        CHECK_EQ(std::string(SharpNames.substr(3 * cell, 3)), (std::string(Sharps[cell]) + "   ").substr(0, 3));
        CHECK_EQ(std::string(FlatNames.substr(3 * cell, 3)), (std::string(Flats[cell]) + "   ").substr(0, 3));
    }
}

TEST(shift)
{
    struct Row {
        const char* name;
        std::string start;
        int times;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"sharps, once", sharps, 1, "C# D  D# E  F  F# G  G# A  A# B  C  "},
        {"flats, once", flats, 1, "Db D  Eb E  F  Gb G  Ab A  Bb B  C  "},
        {"sharps, twice: ends on an altered note, one blank", sharps, 2, "D  D# E  F  F# G  G# A  A# B  C  C# "},
        {"sharps, 11 times: B first, C second", sharps, 11, "B  C  C# D  D# E  F  F# G  G# A  A# "},
        {"flats, 11 times", flats, 11, "B  C  Db D  Eb E  F  Gb G  Ab A  Bb "},
        {"sharps, 12 times: back at the start", sharps, 12, sharps},
        {"flats, 12 times: back at the start", flats, 12, flats},
        {"sharps, 25 times: one past two rounds", sharps, 25, "C# D  D# E  F  F# G  G# A  A# B  C  "},
    };
    unit::ForEachRow(rows, [](const Row& row) { CHECK_EQ(Shifted(row.start, row.times), row.expected); });
}

// After n shifts, cell k of a start row names the note n semitones above cell k: (k + n) mod 12 in the row's own
// spelling. Every state is 36 characters, the trailing blanks of the last cell included.
TEST(transposition)
{
    struct Row {
        const char* name;
        const std::array<const char*, 12>& names;
        std::string start;
    };
    const std::vector<Row> rows = {{"sharps", Sharps, sharps}, {"flats", Flats, flats}};
    unit::ForEachRow(rows, [](const Row& row) {
        std::string text = row.start;
        for (int n = 0; n <= 24; ++n) {
            CHECK_EQ(text.size(), 36u);
            for (int k = 0; k < 12; ++k) {
                const std::string cell = text.substr(3 * k, 3);
                const std::string note = row.names[(k + n) % 12];
                CHECK_MSG(cell == (note + "   ").substr(0, 3),
                          "after " + std::to_string(n) + " shifts, cell " + std::to_string(k) + " is '" + cell + "'");
            }
            text = ShiftRow(text);
        }
    });
}

// Texts of any length follow the same rule: the text joined with itself, from its fourth character, at most 36
// characters, and never padded.
TEST(anyLength)
{
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    const auto left = [](std::size_t n) { return letters.substr(0, n); };
    const auto mid = [](std::size_t from, std::size_t n) { return letters.substr(from, n); };
    const std::vector<Row> rows = {
        {"empty stays empty", "", ""},
        {"one character: joined is 2, nothing from the 4th", "a", ""},
        {"two: the last character", "ab", "b"},
        {"three: unchanged", "abc", "abc"},
        {"four: 2n-3 = 5", "abcd", "dabcd"},
        {"blanks are kept, not trimmed", "a  b  ", "b  a  b  "},
        // 19 characters: 2 * 19 - 3 = 35, the last length below the cap.
        {"19: 35 characters", left(19), mid(3, 16) + left(19)},
        // 20 characters: 2 * 20 - 3 = 37 is cut to 36: its own characters from the 4th, then its first 19.
        {"20: cut to 36", left(20), mid(3, 17) + left(19)},
        {"35: cut to 36", left(35), mid(3, 32) + left(4)},
        {"37: cut to 36, one of its beginning", left(37), mid(3, 34) + left(2)},
        // 39 or more: characters 4 to 39 of the text itself.
        {"39: its own 4th to 39th", left(39), mid(3, 36)},
        {"52: its own 4th to 39th", letters, mid(3, 36)},
        {"ten digits: 17", "0123456789", "34567890123456789"},
    };
    unit::ForEachRow(rows, [](const Row& row) { CHECK_EQ(ShiftRow(row.text), row.expected); });
}

// A row's transposition is read off its text: the number of shifts that turn a start text into it, in either
// spelling; a text that is no such shift has none.
TEST(semitonesUp)
{
    struct Row {
        const char* name;
        std::string row;
        std::optional<int> expected;
    };
    const std::vector<Row> rows = {
        {"sharps as they start", Shifted(sharps, 0), 0},
        {"flats as they start", Shifted(flats, 0), 0},
        {"sharps, once", "C# D  D# E  F  F# G  G# A  A# B  C  ", 1},
        {"flats, once", "Db D  Eb E  F  Gb G  Ab A  Bb B  C  ", 1},
        {"sharps, 7 times", Shifted(sharps, 7), 7},
        {"flats, 11 times: the last before the start", Shifted(flats, 11), 11},
        {"sharps, 12 times: back to none", Shifted(sharps, 12), 0},
        {"flats, 13 times", Shifted(flats, 13), 1},
        // Cells of both spellings in one row, or a row cut short, are no shift of a start text.
        {"spellings mixed", "C  C# D  Eb E  F  F# G  G# A  A# B  ", std::nullopt},
        {"trailing blanks trimmed", "C# D  D# E  F  F# G  G# A  A# B  C", std::nullopt},
        {"cells out of order", "C  D  C# D# E  F  F# G  G# A  A# B  ", std::nullopt},
        {"empty", "", std::nullopt},
        {"the stored caption", "Panel3", std::nullopt},
    };
    unit::ForEachRow(rows, [](const Row& row) { CHECK_EQ(SemitonesUp(row.row), row.expected); });
}
