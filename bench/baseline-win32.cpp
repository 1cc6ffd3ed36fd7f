// SPDX-License-Identifier: MIT
// The chart's window written by hand on the Windows API: what start-up costs with nothing but the system's DLLs.
//
// The Windows benchmark's yardstick (bench/startup-windows), not a second program: the same dialog-framed window
// of a 400 × 128 client area titled 変調確認表, centred on the screen, four sunken rows of note names in
// ＭＳ ゴシック at 16 pixels on a raised panel, the button bar with its two buttons 変調 and 終了, and a press of
// 変調 (click, Space or Return) shifting the moving rows one semitone.
#define WIN32_LEAN_AND_MEAN
#define UNICODE
#define _UNICODE
#include <windows.h>

enum { Width = 400, Height = 128, ShiftId = 1, ExitId = 2 };

static const wchar_t SharpNames[12][3] = {L"C", L"C#", L"D", L"D#", L"E", L"F", L"F#", L"G", L"G#", L"A", L"A#", L"B"};
static const wchar_t FlatNames[12][3] = {L"C", L"Db", L"D", L"Eb", L"E", L"F", L"Gb", L"G", L"Ab", L"A", L"Bb", L"B"};
// The rows from the top: fixed sharps, fixed flats, moving sharps, moving flats.
static const RECT RowRect[4] = {{1, 1, 399, 25}, {1, 25, 399, 49}, {1, 49, 399, 73}, {1, 73, 399, 96}};

static HFONT Font;
static int Shift;

// A row's text: the twelve names, each in a cell of three characters, from `first` on.
static void RowText(int row, wchar_t* text)
{
    const wchar_t(*names)[3] = row % 2 ? FlatNames : SharpNames;
    const int first = row >= 2 ? Shift : 0;
    int n = 0;
    for (int k = 0; k < 12; ++k) {
        const wchar_t* name = names[(k + first) % 12];
        int i = 0;
        for (; name[i]; ++i)
            text[n++] = name[i];
        for (; i < 3; ++i)
            text[n++] = L' ';
    }
    text[n - 1] = 0;
}

static void Paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT r = {0, 0, Width, 97};
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    r = RECT{0, 97, Width, Height};
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    InflateRect(&r, -1, -1);
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    HGDIOBJ old = SelectObject(dc, Font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int row = 0; row < 4; ++row) {
        wchar_t text[40];
        RowText(row, text);
        r = RowRect[row];
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&r, -1, -1);
        DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, old);
    EndPaint(window, &ps);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_CREATE: {
        static const struct { const wchar_t* text; int x, id; DWORD style; } buttons[] = {
            {L"変調", 240, ShiftId, BS_DEFPUSHBUTTON}, {L"終了", 320, ExitId, BS_PUSHBUTTON}};
        for (int i = 0; i < 2; ++i) {
            HWND b = CreateWindowExW(0, L"BUTTON", buttons[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | buttons[i].style,
                                     buttons[i].x, 100, 75, 25, window, (HMENU)(INT_PTR)buttons[i].id,
                                     ((CREATESTRUCTW*)l)->hInstance, NULL);
            if (!b)
                return -1;
            SendMessageW(b, WM_SETFONT, (WPARAM)Font, FALSE);
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(w) != WA_INACTIVE)
            SetFocus(GetDlgItem(window, ShiftId));
        return 0;
    case WM_COMMAND:
        if (LOWORD(w) == ShiftId) {
            Shift = (Shift + 1) % 12;
            RECT moving = {RowRect[2].left, RowRect[2].top, RowRect[3].right, RowRect[3].bottom};
            InvalidateRect(window, &moving, TRUE);
        } else if (LOWORD(w) == ExitId || LOWORD(w) == IDCANCEL) {
            DestroyWindow(window);
        }
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR line, int show)
{
    (void)previous;
    (void)line;
    Font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"ＭＳ ゴシック");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BaselineWin32";
    if (!RegisterClassExW(&wc))
        return 1;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, exStyle = WS_EX_DLGMODALFRAME;
    RECT frame = {0, 0, Width, Height};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    HWND window = CreateWindowExW(exStyle, wc.lpszClassName, L"変調確認表", style,
                                  (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2,
                                  w, h, NULL, NULL, instance, NULL);
    if (!window)
        return 1;
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(Font);
    return 0;
}
