// SPDX-License-Identifier: MIT
// GTK 3's settings files (gtk-3.0/settings.ini) and its theme names, read as outside data: without GTK, each file
// once, only where it is a regular file of a sane size, and each read by the rules GTK reads it by (GLib's key
// files), so that the chart's answer is GTK's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two settings of GTK's that say light or dark, as GTK holds them after reading its files; none where no file
// sets them (GTK then has its defaults: Adwaita, not dark).
struct TGtkSettings {
    std::optional<std::string> ThemeName;   // gtk-theme-name
    std::optional<bool> PreferDark;         // gtk-application-prefer-dark-theme
    friend bool operator==(const TGtkSettings&, const TGtkSettings&) = default;
};

// What one settings file sets, by GLib's rules for a key file and GTK's for its settings:
// - lines end at '\n', one '\r' before it dropped; blank lines and lines starting (after blanks) with '#' are
//   comments; a line of anything else that is neither a group "[Name]" nor a key "key=value" makes the whole file
//   unreadable, as do a key before the first group, an invalid group or key name, and a first group's Encoding
//   other than UTF-8: such a file sets nothing;
// - the keys of every [Settings] group (the name's case counts), in the file's order; the blanks around a key and
//   before a value are not part of them, those after a value are;
// - a key names a setting also with '_' for '-';
// - gtk-application-prefer-dark-theme is "true", "1", "false" or "0" exactly, blanks after it allowed; the theme's
//   name is UTF-8, with the escapes \s \n \t \r and \\. A value that is none of these sets nothing, and leaves
//   what the file said before under another spelling of the key.
TGtkSettings ParseGtkSettings(std::string_view text);

// Whether a GTK theme is dark by what it is for: a name with "dark" as one of its '-'-separated words (Adwaita-dark,
// Yaru-dark, Greybird-dark), the inverted high contrast theme (HighContrastInverse: light text on black), or
// GTK_THEME's variant ":dark". HighContrast is light. Letters' case does not count.
bool ThemeIsDark(std::string_view theme);

// The settings files GTK 3 reads, in its order, each later one over the earlier: its data folder's
// (/usr/share/gtk-3.0), the system's (/etc/gtk-3.0), each folder of XDG_CONFIG_DIRS in the order given (unset or
// empty: /etc/xdg), then the user's (XDG_CONFIG_HOME, else ~/.config). `variable` reads the environment. A folder
// that is not an absolute path is passed over (GTK would read it relative to the current folder).
std::vector<std::string> GtkSettingsFilePaths(const char* (*variable)(const char* name));

// What GTK's settings files say together, read from the files GtkSettingsFilePaths names for the process's
// environment.
TGtkSettings DesktopGtkSettingsFiles();

// A settings file GTK's own are a few hundred bytes of; more than this is not one.
constexpr std::size_t GtkSettingsFileLimit = 64 * 1024;

// The whole content of the file at `path`, read once, where it is a regular file of at most `limit` bytes; none
// where it is missing, unreadable, no regular file (a FIFO, a device: opened without blocking and never read) or
// longer.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit);
