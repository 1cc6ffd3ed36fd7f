// SPDX-License-Identifier: MIT
// The chart's reading of GTK's settings files held against GTK 3's own: for each case the files are laid where GTK
// looks for them, the environment set, and then GTK is asked (gtk-settings-answer, started on this suite's X
// server) and the chart reads them (DesktopGtkSettingsFiles), in the same environment. Each case also says what
// both must answer, so that a case whose files neither of them finds cannot pass unseen.
//
// GTK's data folder (/usr/share/gtk-3.0), the system's (/etc/gtk-3.0) and the default configuration folder
// (/etc/xdg) are the machine's: the suite lays its files there only in a mount namespace of its own, over which it
// mounts an empty folder on each (as root). Where it cannot, the cases that need them are left out and said so.
#include "Check.h"
#include "GtkSettings.h"
#include "GtkSettingsFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
const char* const SystemFolders[] = {"/usr/share/gtk-3.0", "/etc/gtk-3.0", "/etc/xdg"};

// Whether this process sees folders of its own in place of the system's.
bool TakeSystemFolders()
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    for (const char* folder : SystemFolders)
        if (!std::filesystem::is_directory(folder) || ::mount("gtk-settings", folder, "tmpfs", 0, "size=1m") != 0)
            return false;
    return true;
}

bool OwnSystemFolders = false;
std::filesystem::path Scratch;

// The answer as the GTK program prints it, the chart's shown the same way.
std::string Answer(const TGtkSettings& settings)
{
    return std::string("prefer-dark ") + (settings.PreferDark.value_or(false) ? "1" : "0") + "\ntheme " +
           settings.ThemeName.value_or("Adwaita");
}

std::string GtkAnswer()
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return "(no pipe)";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // GTK warns of each file and value it cannot read; what it answers is what counts here.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = HENCHOU_GTK_SETTINGS_ANSWER;
    char* argv[] = {program, nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    if (spawned != 0)
        return "(gtk-settings-answer did not start)";
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(gtk-settings-answer failed, status " + std::to_string(status) + ")";
    return text;
}

void Write(const std::filesystem::path& folder, const std::string& text)
{
    std::filesystem::create_directories(folder / "gtk-3.0");
    std::ofstream(folder / "gtk-3.0" / "settings.ini", std::ios::binary) << text;
}

// Where a case lays a file: GTK's data folder, the system's, the default configuration folder, two folders for
// XDG_CONFIG_DIRS, and the user's (XDG_CONFIG_HOME, or ~/.config where that is unset).
enum EPlace { Data, System, Xdg, A, B, User };

struct TFile {
    EPlace Place;
    std::string Text;
};

struct TCase {
    const char* Name;
    std::vector<TFile> Files;
    const char* ConfigDirs;   // XDG_CONFIG_DIRS, "$A" and "$B" standing for the two folders; none: unset
    bool UserInHome;          // XDG_CONFIG_HOME unset
    TGtkSettings Expected;    // none: GTK's default
};

bool Needs(const TCase& c, EPlace place)
{
    for (const TFile& file : c.Files)
        if (file.Place == place)
            return true;
    return false;
}

std::string Replaced(std::string text, const std::string& token, const std::string& by)
{
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
    return text;
}

// Lays the case's files and environment, then holds the chart's answer against GTK's and the case's.
void Compare(const TCase& c)
{
    CHECK_ROW(c.Name);
    if (!OwnSystemFolders && (Needs(c, Data) || Needs(c, System) || Needs(c, Xdg))) {
        std::printf("left out: %s (the system's folders are not this suite's to write: not root)\n", c.Name);
        return;
    }
    std::filesystem::remove_all(Scratch);
    if (OwnSystemFolders)
        for (const char* folder : SystemFolders)
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                std::filesystem::remove_all(entry.path());
    const std::filesystem::path home = Scratch / "home";
    const std::filesystem::path configHome = c.UserInHome ? home / ".config" : Scratch / "config";
    std::filesystem::create_directories(home);
    for (const TFile& file : c.Files) {
        switch (file.Place) {
        case Data: Write("/usr/share", file.Text); break;
        case System: Write("/etc", file.Text); break;
        case Xdg: Write("/etc/xdg", file.Text); break;
        case A: Write(Scratch / "a", file.Text); break;
        case B: Write(Scratch / "b", file.Text); break;
        case User: Write(configHome, file.Text); break;
        }
    }
    ::setenv("HOME", home.c_str(), 1);
    if (c.UserInHome)
        ::unsetenv("XDG_CONFIG_HOME");
    else
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    if (c.ConfigDirs) {
        const std::string dirs = Replaced(c.ConfigDirs, "$A", (Scratch / "a").string());
        ::setenv("XDG_CONFIG_DIRS", Replaced(dirs, "$B", (Scratch / "b").string()).c_str(), 1);
    }
    else
        ::unsetenv("XDG_CONFIG_DIRS");
    const std::string gtk = GtkAnswer();
    CHECK_EQ(gtk, Answer(c.Expected));
    CHECK_EQ(Answer(DesktopGtkSettingsFiles()), gtk);
}

const std::string Dark = "[Settings]\ngtk-application-prefer-dark-theme=1\ngtk-theme-name=Dark\n";
const std::string Light = "[Settings]\ngtk-application-prefer-dark-theme=0\ngtk-theme-name=Light\n";
} // namespace

// Where GTK looks, in which order, and which file wins.
CHECK_CASE(sameFilesSameOrder)
{
    const TCase cases[] = {
        {"no-files", {}, "$A:$B", false, {}},
        {"data-folder-only", {{Data, Dark}}, "$A", false, {"Dark", true}},
        {"system-over-data-folder", {{Data, Dark}, {System, Light}}, "$A", false, {"Light", false}},
        {"config-dirs-over-system", {{System, Dark}, {A, Light}}, "$A", false, {"Light", false}},
        {"config-dirs-unset", {{Xdg, Dark}}, nullptr, false, {"Dark", true}},
        {"config-dirs-empty", {{Xdg, Dark}}, "", false, {"Dark", true}},
        {"config-dirs-given", {{Xdg, Dark}}, "$A", false, {}},
        {"config-dirs-in-order", {{A, Dark}, {B, Light}}, "$A:$B", false, {"Light", false}},
        {"config-dirs-reversed", {{A, Dark}, {B, Light}}, "$B:$A", false, {"Dark", true}},
        {"config-dirs-empty-entries", {{A, Dark}, {B, Light}}, ":$B::$A:", false, {"Dark", true}},
        {"user-over-config-dirs", {{A, Dark}, {User, Light}}, "$A", false, {"Light", false}},
        {"user-in-home", {{A, Light}, {User, Dark}}, "$A", true, {"Dark", true}},
        {"user-in-home-missing", {{A, Dark}}, "$A", true, {"Dark", true}},
        {"each-setting-from-its-own-file",
         {{A, "[Settings]\ngtk-theme-name=Yaru\n"}, {User, "[Settings]\ngtk-application-prefer-dark-theme=true\n"}},
         "$A", false, {"Yaru", true}},
        {"unreadable-value-leaves-the-earlier",
         {{A, Dark}, {User, "[Settings]\ngtk-application-prefer-dark-theme=TRUE\ngtk-theme-name=Light\n"}}, "$A", false,
         {"Light", true}},
        {"true-in-capitals-alone", {{User, "[Settings]\ngtk-application-prefer-dark-theme=True\n"}}, "$A", false, {}},
        {"unreadable-file-leaves-the-earlier", {{A, Dark}, {User, Light + "nonsense\n"}}, "$A", false, {"Dark", true}},
    };
    for (const TCase& c : cases)
        Compare(c);
}

// Each file of the shared table as the user's, over an earlier one that says dark, so that a value the file does
// not set shows as the earlier one's.
CHECK_CASE(sameReadingOfEachFile)
{
    const std::string earlier = "[Settings]\ngtk-application-prefer-dark-theme=1\ngtk-theme-name=Earlier\n";
    for (const TGtkSettingsFile& file : GtkSettingsFiles()) {
        TGtkSettings expected = {"Earlier", true};
        if (file.Sets.ThemeName)
            expected.ThemeName = file.Sets.ThemeName;
        if (file.Sets.PreferDark)
            expected.PreferDark = file.Sets.PreferDark;
        Compare({file.Name, {{A, earlier}, {User, file.Text}}, "$A", false, expected});
    }
}

int main()
{
    OwnSystemFolders = TakeSystemFolders();
    if (!OwnSystemFolders)
        std::printf("the system's GTK folders are the machine's here: the cases that lay files there are left out\n");
    Scratch = std::filesystem::temp_directory_path() / ("gtk-settings-as-gtk." + std::to_string(::getpid()));
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::unsetenv("GTK_THEME");
    const int status = Check::RunAll();
    std::filesystem::remove_all(Scratch);
    return status;
}
