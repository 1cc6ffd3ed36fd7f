// SPDX-License-Identifier: MIT
// The laws of ShiftRow for any byte string, for libFuzzer: a broken law aborts with the input that broke it.
#include "Chart.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
void Law(bool holds, const char* law)
{
    if (!holds) {
        std::fprintf(stderr, "ShiftRow breaks a law: %s\n", law);
        std::abort();
    }
}

// Twelve shifts of a 36-character row give it back, and each shift on the way keeps it 36 long.
void TwelveShiftsGiveItBack(std::string_view row)
{
    std::string shifted(row);
    for (int i = 0; i < 12; ++i) {
        shifted = ShiftRow(shifted);
        Law(shifted.size() == 36, "a 36-character row stays 36 long");
    }
    Law(shifted == row, "twelve shifts of a 36-character row give it back");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shifted = ShiftRow(text);

    const std::size_t n = text.size();
    Law(shifted.size() <= 36, "the result is at most 36 long");
    Law(shifted.size() == (n <= 1 ? 0 : std::min<std::size_t>(2 * n - 3, 36)),
        "the result is 2n - 3 long below 36, else 36, and empty for n <= 1");
    // The text joined with itself, from its fourth character: character i is the text's (3 + i) mod n.
    for (std::size_t i = 0; i < shifted.size(); ++i)
        Law(shifted[i] == text[(3 + i) % n], "the result is the joined text from its fourth character on");

    if (n == 36)
        TwelveShiftsGiveItBack(text);
    // Every input also stands for a 36-character row: its own bytes, repeated to fill the row.
    if (n > 0) {
        std::string row(36, '\0');
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = text[i % n];
        TwelveShiftsGiveItBack(row);
    }
    return 0;
}
