// SPDX-License-Identifier: MIT
// GTK's settings files and theme names.
#include "GtkSettings.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
char Lower(char c)
{
    // Plain ASCII arithmetic, so the result does not depend on the C library's locale.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// GLib's blanks (g_ascii_isspace).
bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The part of a line that GLib's string functions see: up to its first NUL.
std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// "[Name]", blanks and tabs after it allowed. GLib steps from the ']' and from each blank to the start of the next
// UTF-8 character, passing over the continuation bytes that follow them.
bool IsGroupLine(std::string_view line)
{
    if (line.empty() || line.front() != '[')
        return false;
    std::size_t i = line.find(']');
    if (i == std::string_view::npos)
        return false;
    do {
        ++i;
        while (i < line.size() && Continuation(line[i]))
            ++i;
    } while (i < line.size() && (line[i] == ' ' || line[i] == '\t'));
    return i == line.size();
}

bool IsGroupName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char c : name)
        if (c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// A key: not empty, neither starting nor ending with a blank, without '[' or ']' but for a locale "[ll_CC]" at its
// end, of letters, digits, '-', '_', '.' and '@'. (GLib takes any Unicode letter or digit in a locale; here any
// byte past ASCII stands for one.)
bool IsKeyName(std::string_view key)
{
    const std::size_t end = key.find_first_of("[]");
    const std::size_t name = end == std::string_view::npos ? key.size() : end;
    if (name == 0 || key.front() == ' ' || key[name - 1] == ' ')
        return false;
    if (name == key.size())
        return true;
    if (key[name] != '[')
        return false;
    std::size_t i = name + 1;
    while (i < key.size()) {
        const char c = key[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            static_cast<unsigned char>(c) >= 0x80;
        if (!letter && c != '-' && c != '_' && c != '.' && c != '@')
            break;
        ++i;
    }
    return i + 1 == key.size() && key[i] == ']';
}

// The setting a key names, as GTK finds it: GObject takes '_' for '-' in a property's name (and GTK then stores
// the value under the name with every character but letters, digits and '-' made '-', so that no other spelling
// reaches the setting).
std::string SettingName(std::string_view key)
{
    std::string name(key);
    for (char& c : name)
        if (c == '_')
            c = '-';
    return name;
}

// GLib's boolean: exactly one of four words, blanks after it allowed.
std::optional<bool> Boolean(std::string_view value)
{
    while (!value.empty() && Blank(value.back()))
        value.remove_suffix(1);
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    return std::nullopt;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2, code = lead & 0x1f, least = 0x80;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3, code = lead & 0x0f, least = 0x800;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!Continuation(text[i + k]))
                return false;
            code = (code << 6) | (byte(i + k) & 0x3f);
        }
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

// GLib's string: UTF-8, its escapes replaced; none for any other escape or a '\' at the end.
std::optional<std::string> String(std::string_view value)
{
    if (!IsUtf8(value))
        return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case '\\': text += '\\'; break;
        default: return std::nullopt;
        }
    }
    return text;
}

struct TKey {
    std::string_view Key;
    std::string_view Value;
};

// The keys of the [Settings] groups in the file's order; none where GLib refuses the file.
std::optional<std::vector<TKey>> SettingsKeys(std::string_view text)
{
    std::vector<TKey> keys;
    std::optional<std::string_view> group;
    std::optional<std::string_view> firstGroup;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view whole = text.substr(0, end);
        if (end != std::string_view::npos && !whole.empty() && whole.back() == '\r')
            whole.remove_suffix(1);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::size_t start = 0;
        while (start < whole.size() && Blank(whole[start]))
            ++start;
        whole.remove_prefix(start);
        const std::string_view line = UpToNul(whole);
        if (line.empty() || line.front() == '#')
            continue;
        if (IsGroupLine(line)) {
            // The name runs to the last ']' of the whole line, and then, as a C string, to its first NUL.
            const std::string_view name = UpToNul(whole.substr(1, whole.rfind(']') - 1));
            if (!IsGroupName(name))
                return std::nullopt;
            group = name;
            if (!firstGroup)
                firstGroup = name;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0 || !group)
            return std::nullopt;
        std::size_t keyEnd = equals;
        while (Blank(line[keyEnd - 1]))
            --keyEnd;
        const std::string_view key = line.substr(0, keyEnd);
        if (!IsKeyName(key))
            return std::nullopt;
        std::size_t valueStart = equals + 1;
        while (valueStart < line.size() && Blank(line[valueStart]))
            ++valueStart;
        const std::string_view value = line.substr(valueStart);
        // The encoding is checked on the whole rest of the line, NUL and all.
        if (group == firstGroup && key == "Encoding" && !SameLetters(whole.substr(valueStart), "UTF-8"))
            return std::nullopt;
        if (group == "Settings")
            keys.push_back({key, value});
    }
    return keys;
}

const char* Environment(const char* name)
{
    return std::getenv(name);
}

bool Absolute(const char* path)
{
    return path && path[0] == '/';
}

std::string UserHome(const char* (*variable)(const char*))
{
    if (const char* home = variable("HOME"); Absolute(home))
        return home;
    std::string buffer(16 * 1024, '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && Absolute(found->pw_dir))
        return found->pw_dir;
    return {};
}
} // namespace

TGtkSettings ParseGtkSettings(std::string_view text)
{
    TGtkSettings settings;
    const std::optional<std::vector<TKey>> keys = SettingsKeys(text);
    if (!keys)
        return settings;
    // GTK asks each key in turn for its value, which is the one given last under that spelling.
    std::map<std::string_view, std::string_view> last;
    for (const TKey& key : *keys)
        last[key.Key] = key.Value;
    for (const TKey& key : *keys) {
        const std::string name = SettingName(key.Key);
        const std::string_view value = last[key.Key];
        if (name == "gtk-theme-name") {
            if (std::optional<std::string> theme = String(value))
                settings.ThemeName = std::move(theme);
        } else if (name == "gtk-application-prefer-dark-theme") {
            if (const std::optional<bool> dark = Boolean(value))
                settings.PreferDark = dark;
        }
    }
    return settings;
}

bool ThemeIsDark(std::string_view theme)
{
    // GTK_THEME's form: the theme's name, then ':' and its variant.
    const std::size_t colon = theme.find(':');
    // "Adwaita:dark" is answered here. With another variant, only the part before the colon goes
    // on to be judged.
    if (colon != std::string_view::npos) {
        if (SameLetters(theme.substr(colon + 1), "dark"))
            return true;
        theme = theme.substr(0, colon);
    }
    if (SameLetters(theme, "HighContrastInverse"))
        return true;
    while (!theme.empty()) {
        // Whole words are compared: "Adwaita-dark" fails on "Adwaita" and then matches "dark",
        // while "Darker" does not match. Without a further dash the rest is the last word, and
        // removing it ends the loop.
        const std::size_t dash = theme.find('-');
        if (SameLetters(theme.substr(0, dash), "dark"))
            return true;
        theme.remove_prefix(dash == std::string_view::npos ? theme.size() : dash + 1);
    }
    return false;
}

std::vector<std::string> GtkSettingsFilePaths(const char* (*variable)(const char* name))
{
    const std::string file = "/gtk-3.0/settings.ini";
    // GTK's data folder and system folder as Debian builds it (prefix /usr, sysconfdir /etc).
    std::vector<std::string> paths = {"/usr/share" + file, "/etc" + file};
    const char* dirs = variable("XDG_CONFIG_DIRS");
    std::string_view list = dirs && *dirs ? dirs : "/etc/xdg";
    while (true) {
        const std::size_t colon = list.find(':');
        const std::string dir(list.substr(0, colon));
        if (Absolute(dir.c_str()))
            paths.push_back(dir + file);
        if (colon == std::string_view::npos)
            break;
        list.remove_prefix(colon + 1);
    }
    if (const char* home = variable("XDG_CONFIG_HOME"); Absolute(home))
        paths.push_back(home + file);
    else if (const std::string user = UserHome(variable); !user.empty())
        paths.push_back(user + "/.config" + file);
    return paths;
}

TGtkSettings DesktopGtkSettingsFiles()
{
    TGtkSettings settings;
    for (const std::string& path : GtkSettingsFilePaths(Environment)) {
        const std::optional<std::string> text = ReadSmallRegularFile(path, GtkSettingsFileLimit);
        if (!text)
            continue;
        TGtkSettings these = ParseGtkSettings(*text);
        if (these.ThemeName)
            settings.ThemeName = std::move(these.ThemeName);
        if (these.PreferDark)
            settings.PreferDark = these.PreferDark;
    }
    return settings;
}
std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit)
{
    // Without blocking, so that opening a FIFO with no writer returns at once; its kind is then asked of the
    // descriptor, not of the path, which could have been replaced in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> content;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
        static_cast<unsigned long long>(status.st_size) <= limit) {
        // One byte past the limit: a file that grew since fstat is refused too.
        std::string bytes(limit + 1, '\0');
        std::size_t got = 0;
        bool failed = false;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (!failed && got <= limit) {
            bytes.resize(got);
            content = std::move(bytes);
        }
    }
    ::close(fd);
    return content;
}
