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

// GLib's escapes make only ASCII, so a name GTK takes is UTF-8 as the file's bytes must be.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if (lead >= 0x80 && (lead < 0xc2 || lead > 0xf4))
            return false;
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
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
    Law(!settings.ThemeName || IsUtf8(*settings.ThemeName), "a theme's name is UTF-8");
    Law((!settings.ThemeName && !settings.PreferDark) || text.find("[Settings]") != std::string_view::npos,
        "only a [Settings] group sets anything");
    // Any bytes as a theme's name: the letters' case does not count.
    Law(ThemeIsDark(text) == ThemeIsDark(Upper(std::string(text))), "a theme's darkness ignores case");
    // A file that ends in the middle of a line reads as if that line ended there (but for a '\r', which only a
    // newline after it takes away), and a comment in front of it changes nothing.
    if (text.empty() || text.back() != '\r')
        Law(ParseGtkSettings(std::string(text) + "\n") == settings, "a final newline changes nothing");
    Law(ParseGtkSettings("# a comment\n" + std::string(text)) == settings, "a comment in front changes nothing");
    return 0;
}
