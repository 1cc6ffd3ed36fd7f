// SPDX-License-Identifier: MIT
// The settings daemon's property parser for any bytes, for libFuzzer: it reads nothing outside them (the sanitizer
// build catches that), and a broken law aborts with the input that broke it.
#include "XSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {
void Law(bool holds, const char* law)
{
    if (!holds) {
        std::fprintf(stderr, "ParseXSettings breaks a law: %s\n", law);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<TXSettings> settings = ParseXSettings(bytes);
    if (settings && settings->ThemeName) {
        // The theme's name is bytes of the property, after its header.
        const std::string_view all(reinterpret_cast<const char*>(data), size);
        Law(settings->ThemeName->size() + 12 <= size, "the theme name fits in the property after its header");
        Law(all.find(*settings->ThemeName, 12) != std::string_view::npos, "the theme name is taken from the property");
    }
    // Bytes after the announced settings are not read: a property that parses gives the same with more after it.
    std::vector<std::uint8_t> longer(data, data + size);
    longer.insert(longer.end(), {0xff, 0xff, 0xff, 0xff, 0x80});
    const std::optional<TXSettings> again = ParseXSettings(longer);
    if (settings)
        Law(again == settings, "bytes after the settings change nothing");
    return 0;
}
