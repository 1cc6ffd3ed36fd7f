// SPDX-License-Identifier: MIT
// Runs a program as a user without administrator rights would: with the Administrators group of this process's
// token disabled (CreateRestrictedToken: the group is kept for denying access only, as in the token Windows gives
// an administrator who has not been elevated). Under Wine every user is an administrator; a program started this way
// is told it is not (CheckTokenMembership, which NSIS's UserInfo plugin asks, answers no). The Windows API only.
//
//   without-administrator PROGRAM [ARGUMENTS]
//
// The rest of this program's command line, as it was given, is the program's. Waits for the program and prints
// its exit code on a line of its own ("exit code 740": the whole 32-bit code, which a status under Wine truncates
// to 8 bits), then ends with that code. Exit status 2 for no program, 3 when the token or the process cannot be
// made (the reason on the standard error).
#include <windows.h>

#include <cstdio>

namespace {

// The command line less this program's own name, as CommandLineToArgvW splits it: quoted up to the next quote,
// else up to the first blank.
const wchar_t *ProgramsCommandLine()
{
    const wchar_t *line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"')
            ++line;
        if (*line == L'"')
            ++line;
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

int Failed(const char *what)
{
    std::fprintf(stderr, "without-administrator: %s failed (error %lu)\n", what, GetLastError());
    return 3;
}

} // namespace

int wmain()
{
    const wchar_t *program = ProgramsCommandLine();
    if (*program == L'\0') {
        std::fputs("usage: without-administrator PROGRAM [ARGUMENTS]\n", stderr);
        return 2;
    }
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size))
        return Failed("CreateWellKnownSid");
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY, &token))
        return Failed("OpenProcessToken");
    SID_AND_ATTRIBUTES disabled = {administrators, 0};
    HANDLE limited = nullptr;
    const BOOL made = CreateRestrictedToken(token, DISABLE_MAX_PRIVILEGE, 1, &disabled, 0, nullptr, 0, nullptr, &limited);
    CloseHandle(token);
    if (!made)
        return Failed("CreateRestrictedToken");

    // CreateProcessAsUserW may write into the command line it is given.
    const size_t length = wcslen(program) + 1;
    wchar_t *line = new wchar_t[length];
    wcscpy_s(line, length, program);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessAsUserW(limited, nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                              &startup, &process);
    delete[] line;
    CloseHandle(limited);
    if (!started)
        return Failed("CreateProcessAsUserW");
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    std::printf("exit code %lu\n", code);
    std::fflush(stdout);
    return static_cast<int>(code);
}
