// SPDX-License-Identifier: MIT
// Starts a program as the shell starts it from a shortcut, and waits for it: with the show request SHOW in its
// startup information (STARTF_USESHOWWINDOW, as a shortcut's "Run" setting or start /min gives it; "none" for no
// request), and with no standard handles and no console to take over (the launcher, a program of the Windows
// subsystem, has none itself).
//
//   launcher SHOW PROGRAM [ARGUMENT...]
//
// Exit status: the program's, or 120 when it cannot be started.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {
// One argument as the C run time and CommandLineToArgvW read it back: quoted, with the backslashes before a quote
// (and before the closing one) doubled.
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return 120;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES; // and every handle null
    if (std::wcscmp(argv[1], L"none") != 0) {
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(std::wcstol(argv[1], nullptr, 10));
    }
    std::wstring line;
    for (int i = 2; i < argc; ++i)
        line += (i > 2 ? L" " : L"") + Quoted(argv[i]);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[2], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 120;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 120;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
