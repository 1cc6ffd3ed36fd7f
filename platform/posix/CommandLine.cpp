// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The program's own name: its version's line and its manual page's.
constexpr std::string_view OwnName = "henchou";

std::string Usage(std::string_view program)
{
    return "Usage: " + std::string(program) +
           " [OPTION]\n"
           "Shows 変調確認表, a transposition chart for musicians, in a window.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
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
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters; the cast keeps them above 0x20, so UTF-8 text is shown unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // Room for four characters and the closing zero: a newline becomes \x0a.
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

bool WriteAll(std::FILE* stream, const std::string& text)
{
    // fwrite may only fill the stream's buffer, so a full disc can show up as late as the flush;
    // both must succeed.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}
} // namespace

std::string ProgramNameOf(const char* started)
{
    const std::string_view path = started ? started : "";
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    return name.empty() ? std::string(OwnName) : std::string(name);
}

TCommandLineAnswer AnswerCommandLine(std::string_view program, std::span<const std::string_view> arguments)
{
    bool options = true;
    for (const std::string_view argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            return {false, 0, Usage(program), {}};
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

void TakeProgramArguments(int argc, char* argv[])
{
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc && argv[i]; ++i)
        arguments.emplace_back(argv[i]);
    const std::string program = ProgramNameOf(argc > 0 ? argv[0] : nullptr);
    const TCommandLineAnswer answer = AnswerCommandLine(program, arguments);
    if (answer.Run)
        return;
    if (!WriteAll(stdout, answer.Output)) {
        // A help that cannot be written (a full disc, a closed output) is no success.
        const int error = errno;
        WriteAll(stderr, program + ": cannot write the standard output: " + std::strerror(error) + "\n");
        std::exit(1);
    }
    WriteAll(stderr, answer.Error);
    std::exit(answer.Status);
}
