// SPDX-License-Identifier: MIT
// The one-semitone shift of a chart row, and how far a row stands shifted.
#include "Chart.h"

namespace {
// One cell is skipped, twelve cells are kept. Both are fixed: they do not follow from the text's length.
constexpr std::size_t SkippedCharacters = 3;
constexpr std::size_t RowLength = 36;
constexpr int Semitones = 12;
} // namespace

std::string ShiftRow(std::string_view text)
{
    std::string joined;
    joined.reserve(2 * text.size());
    joined.append(text).append(text);
    if (joined.size() <= SkippedCharacters)
        return {};
    return joined.substr(SkippedCharacters, RowLength);
}

std::optional<int> SemitonesUp(std::string_view row)
{
    std::string sharps(SharpNames);
    std::string flats(FlatNames);
    for (int n = 0; n < Semitones; ++n) {
        if (row == sharps || row == flats)
            return n;
        sharps = ShiftRow(sharps);
        flats = ShiftRow(flats);
    }
    return std::nullopt;
}
