// SPDX-License-Identifier: MIT
// The Windows backend: the application's window and its task-bar entry, the message loop with the form's
// keyboard, the screen, the error box, and the peers' factory.
#include "Win32.h"

#include "Accessible.h"
#include "Keys.h"
#include "Win32Handle.h"

#include <algorithm>
#include <cstdlib>

namespace {
const wchar_t* const ApplicationClass = L"HenchouApplication";
HWND TheApplicationWindow = nullptr;
constexpr UINT_PTR EntryTimer = 1;
bool EntryPending = false;

// Shows the task-bar entry, if it waits to be shown.
void ShowPendingEntry()
{
    if (!EntryPending)
        return;
    EntryPending = false;
    KillTimer(TheApplicationWindow, EntryTimer);
    SetWindowPos(TheApplicationWindow, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

TForm* MainForm()
{
    return Application ? Application->MainForm() : nullptr;
}

HWND MainFormWindow()
{
    TForm* form = MainForm();
    return form ? Win32Window(*form) : nullptr;
}

std::string ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string LowerCaseOf(std::string_view text)
{
    std::wstring wide = Wide(text);
    if (!wide.empty())
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Utf8(wide);
}

// The error box: over the window that is active, else the main form, else (while the first form is being
// created) the application's window, so that the box never gets a task-bar entry of its own.
void ErrorBox(std::string_view title, std::string_view text)
{
    HWND owner = GetActiveWindow();
    if (!owner)
        owner = MainFormWindow();
    if (!owner)
        owner = TheApplicationWindow;
    MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), MB_ICONSTOP | MB_OK);
}

// The density of the primary display (Windows 8.1 and later), else the system's.
UINT PrimaryDpi()
{
    using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = SystemCall<TGetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    constexpr int effectiveDpi = 0; // MDT_EFFECTIVE_DPI
    if (getDpiForMonitor &&
        SUCCEEDED(getDpiForMonitor(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), effectiveDpi, &x, &y)) && x)
        return x;
    return GetDpiForSystem();
}

// No input method for the program's thread, before its first window: the chart has nothing to type text into,
// only buttons. Without one the thread makes no input method window, and activating the form
// neither loads the input method nor joins COM for it (Wine's input method loads ole32 then).
void DisableInputMethod()
{
    using TImmDisableIme = BOOL(WINAPI*)(DWORD);
    if (const auto disable = SystemCall<TImmDisableIme>(L"imm32.dll", "ImmDisableIME"))
        disable(0); // 0: the calling thread
}

// The entry's icon, the class's, given as the application's window is first shown, however it is shown: the system
// makes its small copy of the icon at once, a few milliseconds that would otherwise come before the form's first
// frame.
void GiveEntryItsIcon(HWND window)
{
    if (!GetClassLongPtrW(window, GCLP_HICON))
        SetClassLongPtrW(window, GCLP_HICON,
                         reinterpret_cast<LONG_PTR>(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON")));
}

// The application's window: never seen itself (it has no size), it is what the task bar shows, with the
// application's title and icon, and it owns the forms. Minimising the entry hides the main form, restoring it
// shows the form again in its place, and the entry's Close closes the form as its close box does.
LRESULT CALLBACK ApplicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (FreeWindowMessage(message, wParam))
        return 0;
    HWND form = MainFormWindow();
    switch (message) {
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            if (form)
                ShowWindow(form, SW_HIDE);
            break; // and the entry minimises
        case SC_RESTORE:
            DefWindowProcW(window, message, wParam, lParam);
            if (form) {
                ShowWindow(form, SW_SHOW);
                SetForegroundWindow(form);
            }
            return 0;
        case SC_CLOSE:
            if (TForm* main = MainForm())
                main->Close();
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW)
            GiveEntryItsIcon(window);
        break;
    case WM_TIMER:
        if (wParam == EntryTimer) {
            ShowPendingEntry();
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The entry activated while the form is up: the form takes the activation.
        if (LOWORD(wParam) != WA_INACTIVE && form && IsWindowVisible(form))
            SetActiveWindow(form);
        return 0;
    case WM_CLOSE:
        if (TForm* main = MainForm())
            main->Close();
        return 0;
    // Log-off and shutdown, which every top-level window is asked about, are answered here alone: accepted, and
    // the loop ends, without the form's close path.
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam && Application)
            Application->Terminate();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class TWinToolkit final : public TToolkit {
public:
    TWinToolkit()
    {
        DisableInputMethod();
        HINSTANCE instance = GetModuleHandleW(nullptr);
        RegisterWindowClasses(instance);
        WNDCLASSEXW application{};
        application.cbSize = sizeof application;
        application.lpfnWndProc = ApplicationProcedure;
        application.hInstance = instance;
        // No icon yet: the entry is given it as it is first shown (GiveEntryItsIcon).
        application.lpszClassName = ApplicationClass;
        RegisterClassExW(&application);
        // No size, in the middle of the screen; shown with the main form. A caption and a minimise box, so that
        // the task bar offers to minimise and restore it.
        TheApplicationWindow = CreateWindowExW(0, ApplicationClass, L"",
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                                               GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2,
                                               0, 0, nullptr, nullptr, instance, nullptr);
        if (!TheApplicationWindow)
            WindowNotMade();
    }
    ~TWinToolkit() override
    {
        DestroyWindow(TheApplicationWindow);
        TheApplicationWindow = nullptr;
        EndAccessibility();
    }

    std::string ExecutablePath() const override { return ProgramPath(); }
    std::string LowerCase(std::string_view text) const override { return LowerCaseOf(text); }
    void SetApplicationTitle(std::string_view title) override
    {
        SetWindowTextW(TheApplicationWindow, Wide(title).c_str());
    }
    TRect PrimaryDisplay() const override
    {
        // The primary display in its own pixels (the program is aware of each display's density). Its top left
        // corner is the desktop's origin.
        const UINT dpi = PrimaryDpi();
        return {0, 0, Design(GetSystemMetrics(SM_CXSCREEN), dpi), Design(GetSystemMetrics(SM_CYSCREEN), dpi)};
    }

    void Run() override
    {
        FQuit = false;
        MSG message;
        while (!FQuit) {
            // The task-bar entry waits for the queue to run dry: the form's first frame is on the screen then.
            if (EntryPending && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
                ShowPendingEntry();
            if (GetMessageW(&message, nullptr, 0, 0) <= 0)
                break;
            if (FormKeyboard(message))
                continue;
            HWND root = GetAncestor(message.hwnd, GA_ROOT);
            if (root && TWinPeer::Of(root) && IsDialogMessageW(root, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    void Quit() override
    {
        FQuit = true;
        // Ends this loop, and on its way every modal loop running inside it (an error box's).
        PostQuitMessage(0);
    }
    void ShowError(std::string_view title, std::string_view text) override { ErrorBox(title, text); }

    std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) override { return CreateWinFormPeer(form); }
    std::unique_ptr<TPanelPeer> CreatePanelPeer(TPanel& panel, TPeer& parent) override
    {
        return CreateWinPanelPeer(panel, parent);
    }
    std::unique_ptr<TButtonPeer> CreateButtonPeer(TButton& button, TPeer& parent) override
    {
        return CreateWinButtonPeer(button, parent);
    }

private:
    bool FQuit = false;
};
} // namespace

void WindowNotMade()
{
    const DWORD error = GetLastError();
    std::string text = "ウィンドウを作成できません。";
    wchar_t* reason = nullptr;
    if (error && FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                reinterpret_cast<wchar_t*>(&reason), 0, nullptr) && reason) {
        std::wstring said = reason;
        while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L' '))
            said.pop_back();
        text += "\n" + Utf8(said);
    }
    LocalFree(reason);
    ErrorBox(Application ? Application->Title() : ApplicationTitleAtStart(), text);
    std::exit(EXIT_FAILURE);
}

std::string ApplicationTitleAtStart()
{
    return ApplicationTitleOf(ProgramPath(), LowerCaseOf);
}

HWND ApplicationWindow()
{
    return TheApplicationWindow;
}

void ShowApplicationEntrySoon()
{
    if (IsWindowVisible(TheApplicationWindow))
        return;
    EntryPending = true;
    // A modal loop (an error box's) that runs first shows it too.
    SetTimer(TheApplicationWindow, EntryTimer, USER_TIMER_MINIMUM, nullptr);
}

bool FormKeyboard(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_CHAR)
        return false;
    TWinPeer* peer = TWinPeer::Of(message.hwnd);
    if (!peer || !dynamic_cast<TButton*>(&peer->Control()))
        return false;
    const std::vector<HWND>& chain = peer->Form().TabChain();
    const auto at = std::find(chain.begin(), chain.end(), message.hwnd);
    if (at == chain.end())
        return false;
    // The characters of keys handled here go nowhere (the button would beep at them).
    if (message.message == WM_CHAR)
        return message.wParam == L'\r' || message.wParam == L'\x1b' || message.wParam == L'\t';
    TButtonKey key;
    switch (message.wParam) {
    case VK_TAB:
        key = TButtonKey::Tab;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        key = TButtonKey::Next;
        break;
    case VK_LEFT:
    case VK_UP:
        key = TButtonKey::Previous;
        break;
    case VK_RETURN:
        key = TButtonKey::Enter;
        break;
    case VK_ESCAPE:
        key = TButtonKey::Escape;
        break;
    default:
        return false;
    }
    const auto held = [](int virtualKey) { return GetKeyState(virtualKey) < 0; };
    const TKeyAnswer answer = AnswerButtonKey(key, {held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU)},
                                              static_cast<std::size_t>(at - chain.begin()), chain.size());
    if (answer.Focus)
        SetFocus(chain[*answer.Focus]);
    if (answer.Press)
        if (auto* button = dynamic_cast<TButton*>(&peer->Control()))
            button->Click(); // the button may be gone when it returns
    return true;
}

std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    return text;
}

std::string Utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::unique_ptr<TToolkit> StartToolkit(const char*)
{
    // The executable's path comes from the system in UTF-16, not from the narrow argv[0].
    return std::make_unique<TWinToolkit>();
}

HWND Win32Window(const TControl& control)
{
    return WindowOf(control.Peer());
}
