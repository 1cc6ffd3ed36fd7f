// SPDX-License-Identifier: MIT
// GTK's settings files (gtk-3.0/settings.ini) and its theme names, read as outside data: without GTK, each file
// once, only where it is a regular file of a sane size.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The two settings of a settings.ini that say light or dark, as written there; none where a file does not set them.
struct TGtkSettings {
    std::optional<std::string> ThemeName;    // gtk-theme-name
    std::optional<std::string> PreferDark;   // gtk-application-prefer-dark-theme
    friend bool operator==(const TGtkSettings&, const TGtkSettings&) = default;
};

// The keys of the [Settings] group of a key file as GTK writes them: a line `key=value`, blanks around the key and
// the value ignored, lines starting with '#' comments, '\r' before '\n' ignored, a key given twice taking its
// later value. Other groups and lines that are neither a group, a key nor a comment are passed over.
TGtkSettings ParseGtkSettings(std::string_view text);

// Whether a settings.ini's gtk-application-prefer-dark-theme asks for dark: "1" or "true" in any case.
bool PrefersDark(std::string_view value);

// Whether a GTK theme is dark by what it is for: a name with "dark" as one of its '-'-separated words (Adwaita-dark,
// Yaru-dark, Greybird-dark), the inverted high contrast theme (HighContrastInverse: light text on black), or
// GTK_THEME's variant ":dark". HighContrast is light. Letters' case does not count.
bool ThemeIsDark(std::string_view theme);

// A settings file GTK's own are a few hundred bytes of; more than this is not one.
constexpr std::size_t GtkSettingsFileLimit = 64 * 1024;

// The whole content of the file at `path`, read once, where it is a regular file of at most `limit` bytes; none
// where it is missing, unreadable, no regular file (a FIFO, a device: opened without blocking and never read) or
// longer.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit);
