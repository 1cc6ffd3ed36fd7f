// SPDX-License-Identifier: MIT
// The command line's rule: what the arguments ask for, and the name the messages give the program.
#include "CommandLine.h"

#include <cstdio>

namespace {
// The program's own name: its version's line and its manual page's.
constexpr std::string_view OwnName = "henchou";

std::string Usage(std::string_view program, TCommandLineStyle style)
{
    const std::string usage = "Usage: " + std::string(program) +
                              " [OPTION]\n"
                              "Shows 変調確認表, a transposition chart for musicians, in a window.\n"
                              "\n";
    if (style.Windows)
        return usage + "  -h, --help, /?  show this help and exit\n"
                       "      --version   show the version and exit\n";
    return usage + "  -h, --help     show this help and exit\n"
                   "      --version  show the version and exit\n"
                   "\n"
                   "The manual: man " +
           std::string(OwnName) + "\n";
}

// An argument as the error line shows it: quoted, with control characters written out, so that the line stays one
// line whatever was passed.
std::string Quoted(std::string_view argument)
{
    std::string text = "'";
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(byte));
            text += escape;
        } else {
            text += c;
        }
    }
    return text + "'";
}

TCommandLineAnswer Refused(std::string_view program, std::string_view what, std::string_view argument)
{
    return {false, 2, {},
            std::string(program) + ": " + std::string(what) + " " + Quoted(argument) + "; see '" +
                std::string(program) + " --help'\n"};
}
} // namespace

std::string ProgramNameOf(const char* started, TCommandLineStyle style)
{
    const std::string_view path = started ? started : "";
    std::string_view name = path.substr(path.find_last_of(style.Windows ? "/\\" : "/") + 1);
    // A Windows command names a program without its ".exe" as well.
    if (style.Windows && name.size() > 4) {
        std::string extension(name.substr(name.size() - 4));
        for (char& c : extension)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (extension == ".exe")
            name.remove_suffix(4);
    }
    return name.empty() ? std::string(OwnName) : std::string(name);
}

TCommandLineAnswer AnswerCommandLine(std::string_view program, std::span<const std::string_view> arguments,
                                     TCommandLineStyle style)
{
    bool options = true;
    for (const std::string_view argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h" || (style.Windows && argument == "/?"))) {
            return {false, 0, Usage(program, style), {}};
        } else if (options && argument == "--version") {
            return {false, 0, std::string(OwnName) + " " HENCHOU_VERSION "\n", {}};
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            return Refused(program, "unknown option", argument);
        } else {
            // "-" alone is an argument (the standard input, elsewhere), as is anything after "--".
            return Refused(program, "unexpected argument", argument);
        }
    }
    return {};
}
