// SPDX-License-Identifier: MIT
// GTK's settings file parser and the theme names for any bytes, for libFuzzer: a broken law aborts with the input
// that broke it.
#include "GtkSettings.h"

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
        std::fprintf(stderr, "GTK's settings break a law: %s\n", law);
        std::abort();
    }
}

void OneLineOfTheText(const std::optional<std::string>& value, std::string_view text)
{
    if (!value)
        return;
    Law(value->find('\n') == std::string::npos, "a value is one line");
    Law(text.find(*value) != std::string_view::npos, "a value is taken from the text");
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TGtkSettings settings = ParseGtkSettings(text);
    OneLineOfTheText(settings.ThemeName, text);
    OneLineOfTheText(settings.PreferDark, text);
    // Any bytes as a theme's name: the letters' case does not count.
    Law(ThemeIsDark(text) == ThemeIsDark(Upper(std::string(text))), "a theme's darkness ignores case");
    Law(PrefersDark(text) == PrefersDark(Upper(std::string(text))), "prefer-dark ignores case");
    // A file that ends in the middle of a line reads as if that line ended there.
    Law(ParseGtkSettings(std::string(text) + "\n") == settings, "a final newline changes nothing");
    return 0;
}
