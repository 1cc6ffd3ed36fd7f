// SPDX-License-Identifier: MIT
// Settings files as users, distributions and mistakes write them, each with what GTK 3 takes from it: read by the
// chart's parser in the core suite, and by GTK itself in gtk-settings-as-gtk, which holds the two answers side by
// side on each.
#pragma once

#include "GtkSettings.h"

#include <string>
#include <vector>

struct TGtkSettingsFile {
    const char* Name;
    std::string Text;
    TGtkSettings Sets;   // what the file sets; none: what GTK had before it stays
};

inline const std::vector<TGtkSettingsFile>& GtkSettingsFiles()
{
    using namespace std::string_literals;
    static const std::vector<TGtkSettingsFile> files = {
        {"usual", "[Settings]\ngtk-theme-name=Adwaita-dark\ngtk-application-prefer-dark-theme=1\n",
         {"Adwaita-dark", true}},
        {"empty", "", {}},
        {"comments", "# gtk-theme-name=A\n[Settings]\n  #gtk-theme-name=B\n\ngtk-font-name=Cantarell 11\n", {}},
        // GLib's booleans: four words, their case counting; blanks after one (a '\r' of the line's end too).
        {"boolean-true", "[Settings]\ngtk-application-prefer-dark-theme=true\n", {std::nullopt, true}},
        {"boolean-True", "[Settings]\ngtk-application-prefer-dark-theme=True\n", {}},
        {"boolean-TRUE", "[Settings]\ngtk-application-prefer-dark-theme=TRUE\n", {}},
        {"boolean-0", "[Settings]\ngtk-application-prefer-dark-theme=0\n", {std::nullopt, false}},
        {"boolean-false", "[Settings]\ngtk-application-prefer-dark-theme=false\n", {std::nullopt, false}},
        {"boolean-yes", "[Settings]\ngtk-application-prefer-dark-theme=yes\n", {}},
        {"boolean-2", "[Settings]\ngtk-application-prefer-dark-theme=2\n", {}},
        {"boolean-10", "[Settings]\ngtk-application-prefer-dark-theme=10\n", {}},
        {"boolean-empty", "[Settings]\ngtk-application-prefer-dark-theme=\n", {}},
        {"boolean-blanks", "[Settings]\ngtk-application-prefer-dark-theme =\t 1 \t\n", {std::nullopt, true}},
        {"boolean-cr-at-the-end", "[Settings]\ngtk-application-prefer-dark-theme=true\r", {std::nullopt, true}},
        {"boolean-then-word", "[Settings]\ngtk-application-prefer-dark-theme=true dark\n", {}},
        // The value given last under a spelling of the key counts; one GTK cannot read leaves the file's earlier.
        {"later-wins", "[Settings]\ngtk-theme-name=A\ngtk-theme-name=B\n", {"B", std::nullopt}},
        {"later-unreadable", "[Settings]\ngtk-application-prefer-dark-theme=1\ngtk-application-prefer-dark-theme=yes\n",
         {}},
        {"underscores", "[Settings]\ngtk_theme_name=A\ngtk_application_prefer_dark_theme=1\n", {"A", true}},
        {"underscores-then-unreadable", "[Settings]\ngtk_application_prefer_dark_theme=0\n"
                                        "gtk-application-prefer-dark-theme=yes\n", {std::nullopt, false}},
        {"spaces-in-the-name", "[Settings]\ngtk theme name=A\n", {}},
        {"class-prefix", "[Settings]\nGtkSettings::gtk-theme-name=A\n", {}},
        {"name-case", "[Settings]\nGTK-THEME-NAME=A\n", {}},
        {"locale", "[Settings]\ngtk-theme-name[de]=A\n", {}},
        // The theme's name: the blanks after it are part of it, escapes are read, and it is UTF-8.
        {"blanks-and-crlf", "  [Settings]  \r\n  gtk-theme-name = HighContrast \r\n", {"HighContrast ", std::nullopt}},
        {"cr-at-the-end", "[Settings]\ngtk-theme-name=Yaru\r", {"Yaru\r", std::nullopt}},
        {"no-final-newline", "[Settings]\ngtk-theme-name=Yaru", {"Yaru", std::nullopt}},
        {"empty-value", "[Settings]\ngtk-theme-name=\n", {"", std::nullopt}},
        {"value-with-equals", "[Settings]\ngtk-theme-name=a=b\n", {"a=b", std::nullopt}},
        {"escapes", "[Settings]\ngtk-theme-name=\\sAdwaita\\\\dark\\t\n", {" Adwaita\\dark\t", std::nullopt}},
        {"unknown-escape", "[Settings]\ngtk-theme-name=Adwaita\\-dark\n", {}},
        {"escape-at-the-end", "[Settings]\ngtk-theme-name=Adwaita\\\n", {}},
        {"utf-8", "[Settings]\ngtk-theme-name=Ädwaita\n", {"Ädwaita", std::nullopt}},
        {"not-utf-8", "[Settings]\ngtk-theme-name=\xc3(\n", {}},
        {"nul-in-a-value", "[Settings]\ngtk-theme-name=A\0B\n"s, {"A", std::nullopt}},
        // Groups: only [Settings], by that name, every one of that name.
        {"other-group", "[Other]\ngtk-theme-name=A\n[Settings]\ngtk-application-prefer-dark-theme=0\n[More]\n"
                        "gtk-theme-name=C\n", {std::nullopt, false}},
        {"settings-twice", "[Settings]\ngtk-theme-name=A\n[Other]\n[Settings]\ngtk-theme-name=B\n",
         {"B", std::nullopt}},
        {"group-case", "[settings]\ngtk-theme-name=A\n", {}},
        {"group-then-bytes", "[Settings] \xa9\ngtk-theme-name=A\n", {"A", std::nullopt}},
        {"group-utf-8", "[Einstellungen für GTK]\n[Settings]\ngtk-theme-name=A\n", {"A", std::nullopt}},
        {"encoding-utf-8", "[Settings]\nEncoding=utf-8\ngtk-theme-name=A\n", {"A", std::nullopt}},
        // A file GLib cannot read at all sets nothing, whatever it says before the fault.
        {"line-without-equals", "[Settings]\ngtk-theme-name=A\nnonsense\n", {}},
        {"key-before-any-group", "gtk-theme-name=A\n[Settings]\ngtk-theme-name=B\n", {}},
        {"unclosed-group", "[Settings\ngtk-theme-name=A\n", {}},
        {"empty-group", "[]\n[Settings]\ngtk-theme-name=A\n", {}},
        {"text-after-a-group", "[Settings] x\ngtk-theme-name=A\n", {}},
        {"group-with-a-bracket", "[Set[tings]\ngtk-theme-name=A\n", {}},
        {"group-with-a-control", "[Set\x01tings]\ngtk-theme-name=A\n", {}},
        {"group-cr-at-the-end", "[Settings]\ngtk-theme-name=A\n[Other]\r", {}},
        {"empty-key", "[Settings]\ngtk-theme-name=A\n  = B\n", {}},
        {"key-with-a-bracket", "[Settings]\ngtk-theme-name]=A\n", {}},
        {"key-bad-locale", "[Settings]\ngtk-theme-name=A\nname[d e]=B\n", {}},
        {"encoding-other", "[Settings]\nEncoding=latin1\ngtk-theme-name=A\n", {}},
        {"encoding-blank-after", "[Settings]\nEncoding=UTF-8 \ngtk-theme-name=A\n", {}},
    };
    return files;
}
