// SPDX-License-Identifier: MIT
// GTK's settings files as a user or a distribution writes them, and the theme names that say light or dark.
#include "Check.h"
#include "GtkSettings.h"
#include "GtkSettingsFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Shows parsed settings when a check fails, and so serves the first of three groups of checks: the
// text of a settings file, the theme names and preference values that mean dark, and which files
// are read at all. Each group is a table with one call per row. Only the last touches the disk, in
// a temporary folder it makes and removes itself.
std::ostream& operator<<(std::ostream& out, const TGtkSettings& settings)
{
    return out << "theme name " << Check::Show(settings.ThemeName) << ", prefer dark " << Check::Show(settings.PreferDark);
}

// Each file of the table as GTK reads it (the same table is held against GTK itself in gtk-settings-as-gtk).
CHECK_CASE(readsAsGtkReads)
{
    for (const TGtkSettingsFile& file : GtkSettingsFiles()) {
        CHECK_ROW(file.Name);
        CHECK_EQ(ParseGtkSettings(file.Text), file.Sets);
    }
}

// The files in GTK's order, each later one over the earlier, for the environment it is started in.
CHECK_CASE(findsTheFilesInGtksOrder)
{
    struct TRow {
        const char* Name;
        const char* ConfigDirs;   // XDG_CONFIG_DIRS; none: unset
        const char* ConfigHome;   // XDG_CONFIG_HOME; none: unset
        const char* Home;         // HOME; none: unset
        std::vector<std::string> Expected;   // after the data folder's and the system's
    };
    const TRow rows[] = {
        {"unset", nullptr, nullptr, "/home/u", {"/etc/xdg", "/home/u/.config"}},
        {"empty", "", "", "/home/u", {"/etc/xdg", "/home/u/.config"}},
        {"in-order", "/a:/b", "/c", "/home/u", {"/a", "/b", "/c"}},
        {"reversed", "/b:/a", "/c", "/home/u", {"/b", "/a", "/c"}},
        {"one", "/a", "/c", "/home/u", {"/a", "/c"}},
        {"empty-and-relative-folders", ":/a::relative:/b:", "/c", "/home/u", {"/a", "/b", "/c"}},
        {"trailing-slash", "/a/", "/c/", "/home/u", {"/a/", "/c/"}},
        {"relative-config-home", "/a", "config", "/home/u", {"/a", "/home/u/.config"}},
    };
    static const TRow* current = nullptr;
    for (const TRow& row : rows) {
        CHECK_ROW(row.Name);
        current = &row;
        const auto variable = [](const char* name) -> const char* {
            const std::string_view asked = name;
            return asked == "XDG_CONFIG_DIRS" ? current->ConfigDirs
                   : asked == "XDG_CONFIG_HOME" ? current->ConfigHome
                   : asked == "HOME" ? current->Home : nullptr;
        };
        std::vector<std::string> expected = {"/usr/share", "/etc"};
        expected.insert(expected.end(), row.Expected.begin(), row.Expected.end());
        for (std::string& dir : expected)
            dir += "/gtk-3.0/settings.ini";
        CHECK_EQ(GtkSettingsFilePaths(variable), expected);
    }
}

CHECK_CASE(tellsDarkThemes)
{
    struct TRow {
        const char* Theme;
        bool Dark;
    };
    // The themes Debian ships (gnome-themes-extra), GTK_THEME's variants, and dark themes of other desktops.
    const TRow rows[] = {
        {"Adwaita", false},          {"Adwaita-dark", true},        {"HighContrast", false},
        {"HighContrastInverse", true}, {"highcontrastinverse", true}, {"Adwaita:dark", true},
        {"Adwaita:light", false},    {"HighContrast:dark", true},   {"HighContrastInverse:light", true},
        {"Greybird-dark", true},     {"Yaru-dark", true},           {"Materia-dark-compact", true},
        {"Adwaita-Dark", true},      {"Arc-Darker", false},         {"Darkness", false},
        {"HighContrastInverse2", false}, {"", false},              {"dark", true},
        {"-dark", true},             {":dark", true},               {"Adwaita:", false},
    };
    for (const TRow& row : rows) {
        CHECK_ROW(row.Theme);
        CHECK_EQ(ThemeIsDark(row.Theme), row.Dark);
    }
}

// Only a regular file of at most the limit is read; anything else is as if there were none, and opening it does
// not block.
CHECK_CASE(readsOnlySmallRegularFiles)
{
    // Not const, because mkdtemp writes the name it has chosen over the six X's in place.
    std::string folder = (std::filesystem::temp_directory_path() / "tst_gtksettings.XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        CHECK(false);
        return;
    }
    const std::string dir = folder;
    // Makes a file of the given size and returns its path, so the table below creates its files
    // while it is being built, before the loop reads any.
    const auto write = [&](const std::string& name, std::size_t size) {
        const std::string path = dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string text(size, 'x');
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    };
    // Opening a pipe for reading normally waits for a writer, and none ever comes here: a reader
    // that did so would hang the test.
    const std::string fifo = dir + "/fifo";
    CHECK(::mkfifo(fifo.c_str(), 0600) == 0);
    struct TRow {
        const char* Name;
        std::string Path;
        // Without a value when the file must be refused, which differs from 0, an empty file that
        // was read.
        std::optional<std::size_t> Size;
    };
    // The limit itself is still allowed and one byte more is not. /dev/zero never ends, so it has
    // to be refused for its kind.
    const TRow rows[] = {
        {"small", write("small", 300), 300},
        {"empty", write("empty", 0), 0},
        {"at-the-limit", write("limit", GtkSettingsFileLimit), GtkSettingsFileLimit},
        {"one-past-the-limit", write("past", GtkSettingsFileLimit + 1), std::nullopt},
        {"large", write("large", 4 * GtkSettingsFileLimit), std::nullopt},
        {"missing", dir + "/missing", std::nullopt},
        {"folder", dir, std::nullopt},
        {"fifo-without-writer", fifo, std::nullopt},
        {"device", "/dev/zero", std::nullopt},
    };
    for (const TRow& row : rows) {
        CHECK_ROW(row.Name);
        const std::optional<std::string> text = ReadSmallRegularFile(row.Path, GtkSettingsFileLimit);
        // Sizes are compared instead of contents, which keeps a failure's message short.
        CHECK_EQ(text ? std::optional<std::size_t>(text->size()) : std::nullopt, row.Size);
    }
    // The folder must be empty before rmdir can remove it, so the pipe goes too; "missing" was
    // never made.
    for (const char* name : {"small", "empty", "limit", "past", "large", "fifo"})
        std::remove((dir + "/" + name).c_str());
    ::rmdir(folder.c_str());
}

CHECK_MAIN()
