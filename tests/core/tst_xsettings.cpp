// SPDX-License-Identifier: MIT
// The settings daemon's property as any X client may write it: well-formed ones in both byte orders, and blobs
// cut short at every field, with counts and lengths past what they hold, unknown byte orders and types.
#include "Check.h"
#include "XSettings.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

std::ostream& operator<<(std::ostream& out, const TXSettings& settings)
{
    return out << "theme name " << Check::Show(settings.ThemeName);
}

namespace {
using TBytes = std::vector<std::uint8_t>;

// A property written field by field, in one byte order.
class TBlob {
public:
    explicit TBlob(bool big, std::uint8_t order) : FBig(big) { Byte(order).Byte(0).Byte(0).Byte(0); }
    explicit TBlob(bool big = false) : TBlob(big, big ? 1 : 0) {}

    TBlob& Byte(std::uint8_t b)
    {
        FBytes.push_back(b);
        return *this;
    }
    TBlob& Card16(std::uint32_t v) { return Card(v, 2); }
    TBlob& Card32(std::uint32_t v) { return Card(v, 4); }
    TBlob& Text(const std::string& text, bool padded = true)
    {
        FBytes.insert(FBytes.end(), text.begin(), text.end());
        while (padded && FBytes.size() % 4 != 0)
            FBytes.push_back(0);
        return *this;
    }
    // The header's serial and count.
    TBlob& Head(std::uint32_t count) { return Card32(7).Card32(count); }
    // A setting's type, unused byte, name and serial.
    TBlob& Name(std::uint8_t type, const std::string& name) { return Byte(type).Byte(0).Card16(std::uint32_t(name.size())).Text(name).Card32(1); }
    TBlob& String(const std::string& name, const std::string& value)
    {
        return Name(1, name).Card32(std::uint32_t(value.size())).Text(value);
    }
    TBlob& Integer(const std::string& name, std::uint32_t value) { return Name(0, name).Card32(value); }
    TBlob& Colour(const std::string& name) { return Name(2, name).Card16(1).Card16(2).Card16(3).Card16(0xffff); }

    const TBytes& Bytes() const { return FBytes; }

private:
    TBlob& Card(std::uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            FBytes.push_back(std::uint8_t(v >> (8 * (FBig ? bytes - 1 - i : i))));
        return *this;
    }

    bool FBig;
    TBytes FBytes;
};

std::optional<TXSettings> Parse(const TBytes& bytes)
{
    return ParseXSettings(bytes);
}

// A daemon's usual property: an integer, a colour and the theme's name among other strings.
TBytes Usual(bool big)
{
    return TBlob(big)
        .Head(5)
        .Integer("Net/DoubleClickTime", 400)
        .String("Gtk/FontName", "Cantarell 11")
        .Colour("Gtk/ColorScheme")
        .String("Net/ThemeName", "Adwaita-dark")
        .String("Net/IconThemeName", "Adwaita")
        .Bytes();
}
} // namespace

CHECK_CASE(readsWellFormedProperties)
{
    struct TRow {
        const char* Name;
        TBytes Bytes;
        std::optional<std::string> ThemeName;
    };
    const TRow rows[] = {
        {"usual-little-endian", Usual(false), "Adwaita-dark"},
        {"usual-big-endian", Usual(true), "Adwaita-dark"},
        {"no-settings", TBlob().Head(0).Bytes(), std::nullopt},
        {"no-theme-name", TBlob().Head(1).Integer("Net/CursorBlink", 1).Bytes(), std::nullopt},
        // Lengths that are multiples of four take no padding; zero is a length too.
        {"name-of-four", TBlob().Head(2).String("Abcd", "x").String("Net/ThemeName", "Yaru").Bytes(), "Yaru"},
        {"empty-theme-name", TBlob().Head(1).String("Net/ThemeName", "").Bytes(), ""},
        {"empty-name", TBlob().Head(2).Integer("", 3).String("Net/ThemeName", "HighContrast").Bytes(), "HighContrast"},
        // What follows the announced settings is not read.
        {"trailing-bytes", TBlob().Head(1).String("Net/ThemeName", "Adwaita").Byte(9).Byte(9).Bytes(), "Adwaita"},
        // The name is compared whole: a longer or shorter one is another setting.
        {"similar-names", TBlob().Head(2).String("Net/ThemeNames", "A").String("Net/ThemeNam", "B").Bytes(),
         std::nullopt},
    };
    for (const TRow& row : rows) {
        CHECK_ROW(row.Name);
        const std::optional<TXSettings> settings = Parse(row.Bytes);
        CHECK(settings.has_value());
        if (settings)
            CHECK_EQ(settings->ThemeName, row.ThemeName);
    }
}

CHECK_CASE(refusesMalformedProperties)
{
    const std::uint32_t huge[] = {0x80000000u, 0xffffffffu, 0xfffffffdu, 0x7fffffffu, 1000};
    struct TRow {
        std::string Name;
        TBytes Bytes;
    };
    std::vector<TRow> rows = {
        {"empty", {}},
        {"order-2", TBlob(false, 2).Head(0).Bytes()},
        {"order-l", TBlob(false, 'l').Head(0).Bytes()},
        {"order-B", TBlob(true, 'B').Head(0).Bytes()},
        {"order-ff", TBlob(false, 0xff).Head(0).Bytes()},
        {"type-3", TBlob().Head(1).Name(3, "Net/ThemeName").Card32(0).Bytes()},
        {"type-255", TBlob().Head(1).Name(255, "A").Card32(0).Card32(0).Bytes()},
        // An unknown type after the theme's name spoils the whole property.
        {"type-3-after", TBlob().Head(2).String("Net/ThemeName", "Adwaita-dark").Name(3, "B").Card32(0).Bytes()},
        {"padding-missing-after-name", TBlob().Head(1).Byte(0).Byte(0).Card16(1).Text("A", false).Card32(1).Bytes()},
        {"padding-missing-after-value",
         TBlob().Head(1).Name(1, "Net/ThemeName").Card32(5).Text("Adwai", false).Bytes()},
        {"padding-short-at-end", TBlob().Head(1).Name(1, "Net/ThemeName").Card32(5).Text("Adwai", false).Byte(0).Bytes()},
        {"duplicate-name",
         TBlob().Head(2).String("Net/ThemeName", "Adwaita").String("Net/ThemeName", "Adwaita-dark").Bytes()},
        {"more-announced-than-given", TBlob().Head(3).String("Net/ThemeName", "Adwaita").Integer("A", 1).Bytes()},
    };
    for (std::uint32_t n : huge) {
        const std::string at = std::to_string(n);
        rows.push_back({"count-" + at, TBlob().Head(n).String("Net/ThemeName", "Adwaita").Bytes()});
        rows.push_back({"count-big-endian-" + at, TBlob(true).Head(n).String("Net/ThemeName", "Adwaita").Bytes()});
        // Two settings announced, the first a string whose length claims up to 2^31 bytes: a reader that believed
        // the length would read far past the property's end.
        rows.push_back({"string-length-" + at,
                        TBlob().Head(2).Name(1, "Net/ThemeName").Card32(n).Text("Adwaita").Integer("A", 1).Bytes()});
        rows.push_back({"string-length-big-endian-" + at,
                        TBlob(true).Head(2).Name(1, "Net/ThemeName").Card32(n).Text("Adwaita").Integer("A", 1).Bytes()});
        rows.push_back({"string-length-first-" + at,
                        TBlob().Head(2).Name(1, "Gtk/FontName").Card32(n).Text("Cantarell").String("Net/ThemeName", "Adwaita").Bytes()});
    }
    for (std::uint32_t n : {0xffffu, 0x8000u, 1000u, 100u})
        rows.push_back({"name-length-" + std::to_string(n),
                        TBlob().Head(1).Byte(1).Byte(0).Card16(n).Text("Net/ThemeName").Card32(1).Card32(0).Bytes()});
    // Every well-formed property cut short anywhere: in its header, in a name, a serial, a length, a value or the
    // padding after one.
    for (bool big : {false, true}) {
        const TBytes whole = Usual(big);
        for (std::size_t size = 0; size < whole.size(); ++size)
            rows.push_back({std::string(big ? "big-endian-" : "") + "cut-at-" + std::to_string(size),
                            TBytes(whole.begin(), whole.begin() + std::ptrdiff_t(size))});
    }
    for (const TRow& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(Parse(row.Bytes), std::optional<TXSettings>());
    }
}

CHECK_MAIN()
