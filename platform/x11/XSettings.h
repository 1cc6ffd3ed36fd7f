// SPDX-License-Identifier: MIT
// The XSETTINGS property a desktop's settings daemon keeps on its selection owner (_XSETTINGS_SETTINGS), read as
// the bytes from outside that it is: any X client can write it. Plain C++: no toolkit, no X library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The settings of the daemon's that the program uses.
struct TXSettings {
    std::optional<std::string> ThemeName;  // "Net/ThemeName", as its bytes; none where the daemon does not set it
    friend bool operator==(const TXSettings&, const TXSettings&) = default;
};

// The property's value, format 8: its byte order (0 least significant byte first, 1 most), three unused bytes,
// a serial, the number of settings, then each setting: its type (0 an integer, 1 a string, 2 a colour), an unused
// byte, the name's length in 16 bits, the name padded to four, a serial, and its value (four bytes; a 32-bit length
// and the string padded to four; four 16-bit channels). Every length and count is checked against what is left.
// None where the bytes are not such a property: too short for what they announce, an unknown byte order or type,
// a name given twice. Bytes after the last announced setting are left unread.
std::optional<TXSettings> ParseXSettings(std::span<const std::uint8_t> property);
