// SPDX-License-Identifier: MIT
// The program's command line on Windows: the rule of CommandLine.h, with /? for --help. A program
// of the Windows subsystem has no console of its own: the answer goes to the standard handle the program was given
// (a file, a pipe), else to the console of the program that started it, else into a message box.
#include "Win32.h"

#include "CommandLine.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr TCommandLineStyle Style{.Windows = true};

// The arguments after the program's name, as the system splits the command line (CommandLineToArgvW, in shell32,
// which only a command line with arguments loads), in UTF-8. `/?` stands for --help where an option may stand.
std::vector<std::string> Arguments()
{
    using TCommandLineToArgv = LPWSTR*(WINAPI*)(LPCWSTR, int*);
    const auto split = SystemCall<TCommandLineToArgv>(L"shell32.dll", "CommandLineToArgvW");
    int count = 0;
    LPWSTR* words = split ? split(GetCommandLineW(), &count) : nullptr;
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8(words[i]));
    LocalFree(words);
    return arguments;
}

// A handle that output can go to: a file, a pipe or a console.
bool Usable(HANDLE handle)
{
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Where the standard output or error (`which`) goes: the program's own handle, else the console of the program
// that started it (attached once). Null where there is neither.
HANDLE Destination(DWORD which)
{
    if (HANDLE own = GetStdHandle(which); Usable(own))
        return own;
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS);
    if (!attached)
        return nullptr;
    static const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ |
                                              FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    return Usable(console) ? console : nullptr;
}

enum class TWritten { Written, Failed, Nowhere };

// The text, written to a console as characters, elsewhere as UTF-8.
TWritten Write(DWORD which, std::string_view text)
{
    HANDLE to = Destination(which);
    if (!to)
        return TWritten::Nowhere;
    bool done;
    DWORD mode = 0, n = 0;
    if (GetConsoleMode(to, &mode)) {
        const std::wstring wide = Wide(text);
        done = WriteConsoleW(to, wide.data(), static_cast<DWORD>(wide.size()), &n, nullptr) && n == wide.size();
    } else {
        done = WriteFile(to, text.data(), static_cast<DWORD>(text.size()), &n, nullptr) && n == text.size();
    }
    return done ? TWritten::Written : TWritten::Failed;
}
} // namespace

void TakeCommandLine(int argc, char* argv[])
{
    if (argc <= 1)
        return; // nothing to read
    const std::vector<std::string> arguments = Arguments();
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const TCommandLineAnswer answer = AnswerCommandLine(ProgramNameOf(argv[0], Style), views, Style);
    if (answer.Run)
        return;
    const bool refused = answer.Status != 0;
    const std::string& text = refused ? answer.Error : answer.Output;
    switch (Write(refused ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE, text)) {
    case TWritten::Written:
        break;
    case TWritten::Failed:
        // An answer that cannot be written (a full disc, a closed pipe) is no success.
        std::exit(EXIT_FAILURE);
    case TWritten::Nowhere: {
        std::string shown = text;
        while (!shown.empty() && shown.back() == '\n')
            shown.pop_back();
        MessageBoxW(nullptr, Wide(shown).c_str(), Wide(ApplicationTitleAtStart()).c_str(),
                    (refused ? MB_ICONERROR : MB_ICONINFORMATION) | MB_OK);
        break;
    }
    }
    std::exit(answer.Status);
}
