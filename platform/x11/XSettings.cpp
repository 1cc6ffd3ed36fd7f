// SPDX-License-Identifier: MIT
// The XSETTINGS property, parsed with every length in size_t and checked against what is left.
#include "XSettings.h"

#include <cstddef>
#include <set>
#include <string_view>

namespace {
class TReader {
public:
    TReader(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

    std::size_t Left() const { return FBytes.size() - FAt; }
    void BigEndian(bool big) { FBig = big; }

    // Each read fails, reading nothing, where fewer bytes are left than it takes.
    bool Card(std::size_t bytes, std::uint32_t& value)
    {
        if (Left() < bytes)
            return false;
        value = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            value |= std::uint32_t(FBytes[FAt + i]) << (8 * (FBig ? bytes - 1 - i : i));
        FAt += bytes;
        return true;
    }
    bool Skip(std::size_t bytes)
    {
        if (Left() < bytes)
            return false;
        FAt += bytes;
        return true;
    }
    // `length` bytes, then the padding to the next multiple of four.
    bool Padded(std::size_t length, std::string_view& text)
    {
        const std::size_t padding = (4 - length % 4) % 4;
        if (Left() < length || Left() - length < padding)
            return false;
        text = {reinterpret_cast<const char*>(FBytes.data() + FAt), length};
        FAt += length + padding;
        return true;
    }

private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FAt = 0;
    bool FBig = false;
};

enum : std::uint32_t { Integer = 0, String = 1, Colour = 2 };
// The least a setting takes: type, unused, name length, serial, and a value of four bytes at the least.
constexpr std::size_t SmallestSetting = 4 + 4 + 4;
} // namespace

std::optional<TXSettings> ParseXSettings(std::span<const std::uint8_t> property)
{
    TReader in(property);
    std::uint32_t order = 0, serial = 0, count = 0;
    if (!in.Card(1, order) || (order != 0 && order != 1))
        return std::nullopt;
    in.BigEndian(order == 1);
    if (!in.Skip(3) || !in.Card(4, serial) || !in.Card(4, count))
        return std::nullopt;
    // A count that the bytes left cannot hold is refused before any setting is read.
    if (count > in.Left() / SmallestSetting)
        return std::nullopt;
    TXSettings settings;
    std::set<std::string_view> names;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t type = 0, nameLength = 0, length = 0;
        std::string_view name, text;
        if (!in.Card(1, type) || !in.Skip(1) || !in.Card(2, nameLength) || !in.Padded(nameLength, name) ||
            !in.Card(4, serial))
            return std::nullopt;
        if (!names.insert(name).second)
            return std::nullopt;
        switch (type) {
        case Integer:
            if (!in.Skip(4))
                return std::nullopt;
            break;
        case String:
            if (!in.Card(4, length) || !in.Padded(length, text))
                return std::nullopt;
            if (name == "Net/ThemeName")
                settings.ThemeName = std::string(text);
            break;
        case Colour:
            if (!in.Skip(8))
                return std::nullopt;
            break;
        default:
            return std::nullopt;
        }
    }
    return settings;
}
