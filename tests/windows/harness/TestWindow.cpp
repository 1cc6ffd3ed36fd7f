// SPDX-License-Identifier: MIT
// A small window of the Windows API alone, for the Wine harness and the installer while the chart has no Windows
// program of its own: the title 変調確認表, a 400x128 client area centred on the screen, four rows of standard
// static controls, and the push buttons 変調 (shifts the lower two rows one semitone up) and 終了 (closes, status 0).
//
//   testwindow [--report FILE] [--crash]
//     --report FILE  writes "dpi N" (the system density), "face NAME" (the face the font mapper gave for
//                    "ＭＳ ゴシック" at 16 px, read from the font itself) and "pitch fixed" or "pitch variable" to
//                    FILE once the window is shown
//     --crash        ends by a write through a null pointer once the window is shown
#include <windows.h>

#include "Chart.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {
constexpr int ShiftId = 101;
constexpr int CloseId = 102;
constexpr int ClientWidth = 400;
constexpr int ClientHeight = 128;

HWND rows[4];
std::string lowerSharps(SharpNames);
std::string lowerFlats(FlatNames);

std::wstring Widen(std::string_view text)
{
    return std::wstring(text.begin(), text.end()); // the rows are ASCII
}

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

// The face the mapper really gave, not the name asked for (GetTextFace returns that).
std::string FaceOf(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::string face = "(none)";
    const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (size > 0) {
        std::string buffer(size, '\0');
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(dc, size, metrics))
        {
            // The face's own name: under a font replacement the family is named as asked.
            const auto* name = reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<UINT_PTR>(metrics->otmpFaceName));
            // TMPF_FIXED_PITCH set means a variable pitch.
            face = Utf8(name) + ((metrics->otmTextMetrics.tmPitchAndFamily & TMPF_FIXED_PITCH) ? "\npitch variable" : "\npitch fixed");
        }
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return face;
}

void Shift(HWND window)
{
    lowerSharps = ShiftRow(lowerSharps);
    lowerFlats = ShiftRow(lowerFlats);
    SetWindowTextW(rows[2], Widen(lowerSharps).c_str());
    SetWindowTextW(rows[3], Widen(lowerFlats).c_str());
    // What a screen reader hears of the change (Wine's SetWindowText announces nothing by itself).
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, rows[2], OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, rows[3], OBJID_CLIENT, CHILDID_SELF);
    (void)window;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == ShiftId && HIWORD(wParam) == BN_CLICKED)
            Shift(window);
        else if (LOWORD(wParam) == CloseId && HIWORD(wParam) == BN_CLICKED)
            SendMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    SetProcessDPIAware();
    std::wstring report;
    bool crash = false;
    for (int i = 1; i < __argc; ++i) {
        const std::wstring argument = __wargv[i];
        if (argument == L"--report" && i + 1 < __argc)
            report = __wargv[++i];
        else if (argument == L"--crash")
            crash = true;
    }

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"HenchouTestWindow";
    RegisterClassExW(&windowClass);

    const DWORD style = WS_CAPTION | WS_SYSMENU;
    const DWORD extended = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW;
    RECT frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, extended);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND window = CreateWindowExW(extended, windowClass.lpszClassName, L"\x5909\x8abf\x78ba\x8a8d\x8868", style, left,
                                  top, width, height, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;

    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"\xff2d\xff33 \x30b4\x30b7\x30c3\x30af");
    const std::string_view texts[4] = {SharpNames, FlatNames, lowerSharps, lowerFlats};
    for (int i = 0; i < 4; ++i) {
        rows[i] = CreateWindowExW(0, L"STATIC", Widen(texts[i]).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                  8, 8 + 20 * i, 300, 18, window, nullptr, instance, nullptr);
        SendMessageW(rows[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    HWND shift = CreateWindowExW(0, L"BUTTON", L"\x5909\x8abf", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 316,
                                 8, 76, 28, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ShiftId)), instance, nullptr);
    HWND close = CreateWindowExW(0, L"BUTTON", L"\x7d42\x4e86", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 316,
                                 92, 76, 28, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(CloseId)), instance, nullptr);
    SendMessageW(shift, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(close, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    ShowWindow(window, show);
    UpdateWindow(window);
    SetFocus(shift);

    if (!report.empty()) {
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (FILE* out = _wfopen(report.c_str(), L"wb")) {
            std::fprintf(out, "dpi %d\nface %s\n", dpi, FaceOf(font).c_str());
            std::fclose(out);
        }
    }
    if (crash) {
        int* volatile nowhere = nullptr;
        *nowhere = 1;
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return static_cast<int>(message.wParam);
}
