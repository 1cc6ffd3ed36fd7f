// SPDX-License-Identifier: MIT
#include "ProgramArguments.h"

#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {
// True only when the flush succeeds too: stdio may still hold the text in its buffer, so a full
// disc can show only there.
bool WriteAll(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}
} // namespace

void TakeProgramArguments(int argc, char* argv[])
{
    std::vector<std::string_view> arguments;
    // The views point into argv and copy nothing.
    for (int i = 1; i < argc && argv[i]; ++i)
        arguments.emplace_back(argv[i]);
    // A program can be started with an empty argv, so argv[0] is read only when argc is above 0.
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
    // A failed write here changes nothing: the answer's own status still stands.
    WriteAll(stderr, answer.Error);
    std::exit(answer.Status);
}
