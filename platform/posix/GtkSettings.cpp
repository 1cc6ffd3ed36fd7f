// SPDX-License-Identifier: MIT
// GTK's settings files and theme names.
#include "GtkSettings.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Turns the text of a settings file and the names of themes into answers about light or dark.
// ReadSmallRegularFile fetches the bytes, ParseGtkSettings picks the two raw values out of them,
// and PrefersDark and ThemeIsDark interpret such values. None of these calls another and they
// share no state, so the caller joins them and settles which value counts.
std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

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
} // namespace

TGtkSettings ParseGtkSettings(std::string_view text)
{
    TGtkSettings settings;
    bool inSettings = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // The last line may lack its '\n'. Then end is npos, and end + 1 would wrap to 0, remove
        // nothing and loop for ever, so the whole rest is dropped instead.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // The match is exact, case included. Another group's header switches reading off, and
            // a later [Settings] switches it on again.
            inSettings = line == "[Settings]";
            continue;
        }
        // The first '=' divides the line, so a value may itself contain one: "a = b=c" gives the
        // key "a" and the value "b=c".
        const std::size_t equals = line.find('=');
        if (!inSettings || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        // An empty value still sets the field, to an empty string, which differs from a key that
        // is not there.
        if (key == "gtk-theme-name")
            settings.ThemeName = std::string(value);
        else if (key == "gtk-application-prefer-dark-theme")
            settings.PreferDark = std::string(value);
    }
    return settings;
}

bool PrefersDark(std::string_view value)
{
    return value == "1" || SameLetters(value, "true");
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

std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit)
{
    // Without blocking, so that opening a FIFO with no writer returns at once; its kind is then asked of the
    // descriptor, not of the path, which could have been replaced in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> content;
    struct stat status {};
    // The sign is checked before the cast, which would turn a negative size into a huge one.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
        static_cast<unsigned long long>(status.st_size) <= limit) {
        // One byte past the limit: a file that grew since fstat is refused too.
        std::string bytes(limit + 1, '\0');
        std::size_t got = 0;
        bool failed = false;
        while (got < bytes.size()) {
            // A read may return fewer bytes than asked for, so the loop goes on from got until the
            // end of the file or a full buffer.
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
        // With a limit of 65536 the buffer holds 65537 bytes: a file of exactly 65536 passes, and
        // a full buffer means it was longer. The resize then cuts off the unused zeros.
        if (!failed && got <= limit) {
            bytes.resize(got);
            content = std::move(bytes);
        }
    }
    ::close(fd);
    return content;
}
