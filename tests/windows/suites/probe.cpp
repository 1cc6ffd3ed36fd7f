// SPDX-License-Identifier: MIT
// The chart on the Windows backend, as the program is, with one thing of the system's made to happen that a desktop
// rarely shows on its own:
//   probe --refuse CLASS   the first window of the window class CLASS is refused (a window-creation hook of the
//                          thread, as a system out of resources or another program's hook would); the rest,
//                          the error box's own, are made
//   probe --foreign        a window of the program's thread that the backend did not make (a push button, as a
//                          message box's are), with its user data set, is sent keys through the backend's loop;
//                          then the chart is closed
//   probe --dpi DPI        the form is told, once it is up, that its display's density is now DPI (the message
//                          Windows sends when the window moves to another display or the scale is changed), with
//                          the window's rectangle scaled as it stands, as a guess; prints how many times the form
//                          changed its size to answer it ("resized N")
//   probe --started        once the form is up, active, with the focus on a button and the task-bar entry shown,
//                          prints what the start left in the process: whether the thread has an input method
//                          window ("input method window: yes|no") and whether COM's DLL is loaded ("ole32:
//                          yes|no"); then the chart is closed
#include "Application.h"
#include "Forms.h"
#include "Unit1.h"

#include <windows.h>

#include <imm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::wstring Refused;

LRESULT CALLBACK Creation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        wchar_t name[64] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        if (!Refused.empty() && !lstrcmpiW(name, Refused.c_str())) {
            Refused.clear();
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

UINT NewDpi = 0;
HWND Form = nullptr;
int Resizes = 0;

// Counts the form's changes of size: each is a move the window manager answers on its own time.
LRESULT CALLBACK Sizing(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (message->hwnd == Form && message->message == WM_WINDOWPOSCHANGING &&
            !(reinterpret_cast<const WINDOWPOS*>(message->lParam)->flags & SWP_NOSIZE))
            ++Resizes;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK ChangeDpi(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    Form = FindWindowW(L"HenchouForm", nullptr);
    RECT r;
    GetWindowRect(Form, &r);
    const UINT dpi = GetDpiForWindow(Form);
    RECT suggested{r.left, r.top, r.left + MulDiv(r.right - r.left, static_cast<int>(NewDpi), static_cast<int>(dpi)),
                   r.top + MulDiv(r.bottom - r.top, static_cast<int>(NewDpi), static_cast<int>(dpi))};
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, Sizing, nullptr, GetCurrentThreadId());
    SendMessageW(Form, WM_DPICHANGED, MAKEWPARAM(NewDpi, NewDpi), reinterpret_cast<LPARAM>(&suggested));
    UnhookWindowsHookEx(hook);
    std::printf("resized %d\n", Resizes);
    std::fflush(stdout);
}

// Looks every few milliseconds until the start is over: the form active with the focus on one of its buttons, and
// the task-bar entry shown. Then says what the start left behind, and closes the chart.
void CALLBACK LookAtStart(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND form = FindWindowW(L"HenchouForm", nullptr);
    HWND entry = FindWindowW(L"HenchouApplication", nullptr);
    HWND focus = GetFocus();
    if (!form || !entry || GetForegroundWindow() != form || !focus || !IsChild(form, focus) || !IsWindowVisible(entry))
        return;
    KillTimer(nullptr, timer);
    const auto yes = [](bool b) { return b ? "yes" : "no"; };
    std::printf("input method window: %s\n", yes(ImmGetDefaultIMEWnd(form) != nullptr));
    std::printf("ole32: %s\n", yes(GetModuleHandleW(L"ole32.dll") != nullptr));
    std::fflush(stdout);
    PostMessageW(form, WM_CLOSE, 0, 0);
}

// What a pointer to something that is no peer holds.
unsigned char Junk[256];
} // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--refuse" && argc > 2) {
        const std::string name = argv[2];
        Refused.assign(name.begin(), name.end());
        SetWindowsHookExW(WH_CBT, Creation, nullptr, GetCurrentThreadId());
    }
    TRunTime runTime(argv[0]);
    Application->Initialize();
    Application->CreateForm(Form1);
    if (mode == "--foreign") {
        std::memset(Junk, 0x5a, sizeof Junk);
        HWND foreign = CreateWindowExW(0, L"BUTTON", L"OK", WS_POPUP | BS_PUSHBUTTON, 0, 0, 80, 24, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(foreign, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Junk));
        for (const WPARAM key : {WPARAM(VK_TAB), WPARAM(VK_RIGHT), WPARAM(VK_RETURN)})
            PostMessageW(foreign, WM_KEYDOWN, key, 0);
        PostMessageW(foreign, WM_CHAR, L'\r', 0);
        PostMessageW(FindWindowW(L"HenchouForm", nullptr), WM_CLOSE, 0, 0);
    } else if (mode == "--dpi" && argc > 2) {
        NewDpi = static_cast<UINT>(std::atoi(argv[2]));
        SetTimer(nullptr, 0, 0, ChangeDpi);
    } else if (mode == "--started") {
        SetTimer(nullptr, 0, 10, LookAtStart);
    }
    Application->Run();
    return 0;
}
