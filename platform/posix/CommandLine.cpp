// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// TakeProgramArguments gathers argv into views and has AnswerCommandLine decide what they ask for.
// That decision touches no stream and does not exit, so it can be called without ending the
// process. On a Run answer control simply returns to the caller; otherwise the texts are written
// and the process exits with the answer's status.
constexpr std::string_view ProgramName = "henchou";

constexpr std::string_view Usage = "Usage: henchou [OPTION]\n"
                                   "Shows 変調確認表, a transposition chart for musicians, in a window.\n"
                                   "\n"
                                   "  -h, --help     show this help and exit\n"
                                   "      --version  show the version and exit\n"
                                   "\n"
                                   "The manual: man henchou\n";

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

TCommandLineAnswer Refused(std::string_view what, std::string_view argument)
{
    return {false, 2, {},
            std::string(ProgramName) + ": " + std::string(what) + " " + Quoted(argument) + "; see '" +
                std::string(ProgramName) + " --help'\n"};
}

bool WriteAll(std::FILE* stream, const std::string& text)
{
    // fwrite may only fill the stream's buffer, so a full disc can show up as late as the flush;
    // both must succeed.
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}
} // namespace

TCommandLineAnswer AnswerCommandLine(std::span<const std::string_view> arguments)
{
    bool options = true;
    // Each branch but the first returns, so the loop goes past nothing but one "--". Alone it
    // leaves Run true; in "-- --help" the second word is refused as an argument.
    for (const std::string_view argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            return {false, 0, std::string(Usage), {}};
        } else if (options && argument == "--version") {
            return {false, 0, std::string(ProgramName) + " " HENCHOU_VERSION "\n", {}};
        } else if (options && argument.size() > 1 && argument.front() == '-') {
            return Refused("unknown option", argument);
        } else {
            // "-" alone is an argument (the standard input, elsewhere), as is anything after "--".
            return Refused("unexpected argument", argument);
        }
    }
    return {};
}

void TakeProgramArguments(int argc, char* argv[])
{
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc && argv[i]; ++i)
        arguments.emplace_back(argv[i]);
    const TCommandLineAnswer answer = AnswerCommandLine(arguments);
    if (answer.Run)
        return;
    if (!WriteAll(stdout, answer.Output)) {
        // A help that cannot be written (a full disc, a closed output) is no success.
        const int error = errno;
        // errno was copied before this line because building the message may change it.
        WriteAll(stderr, std::string(ProgramName) + ": cannot write the standard output: " + std::strerror(error) + "\n");
        std::exit(1);
    }
    WriteAll(stderr, answer.Error);
    std::exit(answer.Status);
}
