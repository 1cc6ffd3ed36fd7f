// The one-semitone shift of a chart row.
#include "Chart.h"

namespace {
// One cell is skipped, twelve cells are kept. Both are fixed: they do not follow from the text's length.
constexpr std::size_t SkippedCharacters = 3;
constexpr std::size_t RowLength = 36;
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
