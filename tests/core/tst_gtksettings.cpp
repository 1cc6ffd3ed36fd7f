// SPDX-License-Identifier: MIT
// GTK's settings files as a user or a distribution writes them, and the theme names that say light or dark.
#include "Check.h"
#include "GtkSettings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Shows parsed settings when a check fails, and so serves the first of three groups of checks: the
// text of a settings file, the theme names and preference values that mean dark, and which files
// are read at all. Each group is a table with one call per row. Only the last touches the disk, in
// a temporary folder it makes and removes itself.
std::ostream& operator<<(std::ostream& out, const TGtkSettings& settings)
{
    return out << "theme name " << Check::Show(settings.ThemeName) << ", prefer dark " << Check::Show(settings.PreferDark);
}

CHECK_CASE(readsTheSettingsGroup)
{
    // In Expected, std::nullopt means the key was not found, while "" means it was there with no
    // value; {} leaves both fields unset.
    struct TRow {
        const char* Name;
        std::string Text;
        TGtkSettings Expected;
    };
    // A value runs from the first equals sign to the end of the line, less the blanks and the
    // carriage return around it. The row with a NUL gives its length, as a plain literal would end
    // there: 11 characters for the group line, 15 up to the equals sign and 4 for the rest make
    // 30.
    const TRow rows[] = {
        {"usual", "[Settings]\ngtk-theme-name=Adwaita-dark\ngtk-application-prefer-dark-theme=1\n",
         {"Adwaita-dark", "1"}},
        {"blanks-and-crlf", "  [Settings]\r\n  gtk-theme-name = HighContrast \r\n", {"HighContrast", std::nullopt}},
        {"comments", "# gtk-theme-name=A\n[Settings]\n#gtk-theme-name=B\ngtk-font-name=Cantarell 11\n", {}},
        {"later-wins", "[Settings]\ngtk-theme-name=A\ngtk-theme-name=B\n", {"B", std::nullopt}},
        {"other-group", "[Other]\ngtk-theme-name=A\n[Settings]\ngtk-application-prefer-dark-theme=0\n[More]\n"
                        "gtk-theme-name=C\n",
         {std::nullopt, "0"}},
        {"no-group", "gtk-theme-name=A\n", {}},
        {"no-final-newline", "[Settings]\ngtk-theme-name=Yaru", {"Yaru", std::nullopt}},
        {"empty-value", "[Settings]\ngtk-theme-name=\n", {"", std::nullopt}},
        {"value-with-equals", "[Settings]\ngtk-theme-name=a=b\n", {"a=b", std::nullopt}},
        {"line-without-equals", "[Settings]\ngtk-theme-name\ngtk-theme-name=A\n", {"A", std::nullopt}},
        {"group-case", "[settings]\ngtk-theme-name=A\n", {}},
        {"unclosed-group", "[Settings\ngtk-theme-name=A\n", {}},
        {"nul-bytes", std::string("[Settings]\ngtk-theme-name=A\0B\n", 30), {std::string("A\0B", 3), std::nullopt}},
        {"empty", "", {}},
    };
    for (const TRow& row : rows) {
        CHECK_ROW(row.Name);
        CHECK_EQ(ParseGtkSettings(row.Text), row.Expected);
    }
}

CHECK_CASE(tellsDarkThemes)
{
    // "dark" counts only as a whole part of the name, in any case, set off by a hyphen or a colon:
    // "Materia-dark-compact" is dark, "Arc-Darker" is not. HighContrastInverse is dark as a whole
    // name, and even ":light" does not change that.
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
    for (const char* yes : {"1", "true", "TRUE", "True"}) {
        CHECK_ROW(yes);
        CHECK(PrefersDark(yes));
    }
    // "11" and "truer" show that the whole value is compared and not just its beginning.
    for (const char* no : {"0", "false", "", "yes", "11", "truer"}) {
        CHECK_ROW(no);
        CHECK(!PrefersDark(no));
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
