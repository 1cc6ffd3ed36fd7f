// SPDX-License-Identifier: MIT
// The windows of forms, panels and push buttons.
#include "Win32.h"

#include "Accessible.h"
#include "Font.h"

#include <algorithm>
#include <memory>

const wchar_t* const FormClass = L"HenchouForm";
const wchar_t* const PanelClass = L"HenchouPanel";

namespace {
constexpr UINT FreeWindow = WM_APP + 1; // sent to the application's window: destroy the window in wParam
// The classes of the layer's windows, as registered, and the mark of its push buttons (the system's class, which
// other windows of the program have too: a message box's buttons).
ATOM FormAtom = 0;
ATOM PanelAtom = 0;
const wchar_t* const ButtonMark = L"HenchouButton";

// A window of one of the layer's classes, of this program (whose user data is the peer).
bool OfLayerClass(HWND window)
{
    const auto atom = static_cast<ATOM>(GetClassLongPtrW(window, GCW_ATOM));
    return atom && (atom == FormAtom || atom == PanelAtom) &&
           reinterpret_cast<HINSTANCE>(GetClassLongPtrW(window, GCLP_HMODULE)) == GetModuleHandleW(nullptr);
}

// A dialog frame: a title bar with the system menu and the close box, no minimise or maximise box, no sizing
// border, and no icon in the title bar (the modal dialog frame, and no icon of the window's own).
constexpr DWORD FormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

int SystemColourOf(TColor colour)
{
    switch (colour) {
    case clBtnFace:
        return COLOR_BTNFACE;
    case clWindowText:
        return COLOR_WINDOWTEXT;
    }
    return COLOR_BTNFACE;
}

// The startup information's show request, as the program was started (start /max, start /min, a shortcut's
// "Run" setting).
int StartupShow()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWNORMAL;
}

// A button's notification, which reaches its parent (the form or a panel): a press, or the focus arriving on it.
void ButtonNotification(WPARAM wParam, LPARAM lParam)
{
    auto* peer = TWinPeer::Of(reinterpret_cast<HWND>(lParam));
    if (!peer)
        return;
    if (HIWORD(wParam) == BN_SETFOCUS) {
        peer->Form().FocusChanged(peer->Window());
    } else if (HIWORD(wParam) == BN_CLICKED) {
        // The button and all of its form may be gone when Click returns.
        if (auto* button = dynamic_cast<TButton*>(&peer->Control()))
            button->Click();
    }
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class TFormWindow final : public TWinFormPeer {
public:
    explicit TFormWindow(TForm& form) : FForm(form)
    {
        const TFormDesign& design = form.Design();
        HWND window = CreateWindowExW(FormExStyle, FormClass, Wide(design.Caption).c_str(), FormStyle, CW_USEDEFAULT,
                                      CW_USEDEFAULT, 0, 0, ApplicationWindow(), nullptr, GetModuleHandleW(nullptr),
                                      nullptr);
        Adopt(window);
        FAnnouncements = std::make_unique<TAnnouncements>(window);
        // What a dialog frame's system menu offers: move and close.
        HMENU menu = GetSystemMenu(window, FALSE);
        for (const UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
            DeleteMenu(menu, command, MF_BYCOMMAND);
        FDpi = GetDpiForWindow(window);
        MakeFont();
    }
    ~TFormWindow() override
    {
        FAnnouncements.reset();
        Free();
        if (FFont.Handle)
            DeleteObject(FFont.Handle);
    }

    TControl& Control() const override { return FForm; }
    TWinFormPeer& Form() override { return *this; }
    UINT Dpi() const override { return FDpi; }
    bool Placed() const override { return FPlaced; }
    HFONT Font() const override { return FFont.Handle; }
    int LineHeight() const override { return FFont.LineHeight; }
    const std::vector<HWND>& TabChain() const override { return FTabChain; }

    void SetBounds(const TRect&) override {}
    void AccessibleChanged() override {}

    void SetClientSize(TSize size) override
    {
        FClientSize = size;
        if (!FPlaced || IsZoomed(Window()) || IsIconic(Window()))
            return; // the maximised size stays; the size given is the size the window is restored to
        Fit(nullptr);
    }

    void SetTabOrder(const std::vector<TPeer*>& chain) override
    {
        FTabChain.clear();
        for (TPeer* peer : chain)
            FTabChain.push_back(WindowOf(*peer));
    }

    void Show(bool centred) override
    {
        if (FPlaced) {
            if (centred)
                Centre();
            ShowWindow(Window(), SW_SHOW);
            return;
        }
        // The first show: the form takes its size (the core lays its controls out for it), then each control
        // its place, once.
        Fit(nullptr, centred);
        FPlaced = true;
        for (const auto& component : FForm.Components())
            TWinPeer::Of(component->Peer()).Place();
        ShowFirst(StartupShow());
    }

    void Hide() override { ShowWindow(Window(), SW_HIDE); }

    void FocusChanged(HWND focused) override
    {
        if (std::find(FTabChain.begin(), FTabChain.end(), focused) == FTabChain.end())
            return;
        // Only a button whose look changes is drawn again.
        for (HWND button : FTabChain) {
            const LONG_PTR style = button == focused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            if ((GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) != style)
                SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(style), TRUE);
        }
        FFocus = focused;
    }

    void RowChanged(HWND window, const TPanel& row) override
    {
        if (FAnnouncements)
            FAnnouncements->CaptionChanged(window, row);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        HWND window = Window();
        switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            const HDC dc = reinterpret_cast<HDC>(wParam);
            FillRect(dc, &client, GetSysColorBrush(SystemColourOf(FForm.Design().Color)));
            // The background is all the form draws itself: erased, its window is valid (a paint message would
            // draw nothing more).
            if (WindowFromDC(dc) == window)
                ValidateRect(window, nullptr);
            return 1;
        }
        case WM_SIZE:
            if (wParam == SIZE_MAXIMIZED || wParam == SIZE_RESTORED)
                FForm.Resized({Design(LOWORD(lParam), FDpi), Design(HIWORD(lParam), FDpi)});
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (HWND focus = GetFocus(); focus && IsChild(window, focus))
                    FFocus = focus;
            } else if (!HIWORD(wParam)) {
                // Back to where the focus was, or on the first control in tab order that takes it.
                HWND to = FFocus && IsWindow(FFocus) && IsChild(window, FFocus) ? FFocus : nullptr;
                if (!to && !FTabChain.empty())
                    to = FTabChain.front();
                if (to)
                    SetFocus(to);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The window has no minimise box; asked to minimise anyway, the application minimises to its entry.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                SendMessageW(ApplicationWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
                return 0;
            }
            break;
        case WM_COMMAND:
            ButtonNotification(wParam, lParam);
            return 0;
        case WM_CLOSE:
            // The close box, the system menu's Close and Alt+F4: the form's one close path.
            FForm.Close();
            return 0;
        case WM_GETDPISCALEDSIZE: {
            // The frame around the client area the form has, at the new density (the system would scale the whole
            // frame, and the client area could end a pixel off).
            if (IsZoomed(window) || IsIconic(window))
                break;
            const RECT outer = Outer(static_cast<UINT>(wParam));
            *reinterpret_cast<SIZE*>(lParam) = {outer.right - outer.left, outer.bottom - outer.top};
            return TRUE;
        }
        case WM_DPICHANGED: {
            FDpi = HIWORD(wParam);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            // The buttons take the new font before the old one goes, and before the window is drawn again.
            const TWinFont old = FFont;
            FFont = CreateDesignFont(FForm.Design().Font, FForm.Design().PixelsPerInch, FDpi);
            for (const auto& component : FForm.Components())
                SendMessageW(WindowOf(component->Peer()), WM_SETFONT,
                             reinterpret_cast<WPARAM>(FFont.Handle), FALSE);
            if (IsZoomed(window) || IsIconic(window)) {
                SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                             suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                // Where the system suggests, with the client area the form has at the new density.
                const POINT at{suggested->left, suggested->top};
                Fit(&at);
            }
            for (const auto& component : FForm.Components())
                TWinPeer::Of(component->Peer()).Place();
            if (old.Handle)
                DeleteObject(old.Handle);
            // All of it drawn anew, the panels too: a panel that grew keeps what it showed at the old density.
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            return 0;
        }
        case WM_TIMER:
            if (FAnnouncements && FAnnouncements->Timer(wParam))
                return 0;
            break;
        case WM_GETOBJECT:
            if (static_cast<LONG>(lParam) == OBJID_CLIENT)
                if (const LRESULT object = AccessibleObject(window, wParam, FForm))
                    return object;
            if (FAnnouncements)
                if (const LRESULT object = FAnnouncements->Object(wParam, lParam))
                    return object;
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

private:
    // The outer frame of the form's client area at `dpi`, as the system calculates it.
    RECT Outer(UINT dpi) const
    {
        RECT outer{0, 0, Device(FClientSize.Width, dpi), Device(FClientSize.Height, dpi)};
        AdjustWindowRectExForDpi(&outer, FormStyle, FALSE, FormExStyle, dpi);
        return outer;
    }

    // Gives the window the form's client area at its density, in its place or at `at`, in one move. The frame is
    // the one the window's own non-client calculation gives, which can differ from the system's figure for the
    // density (under Wine it stays at the system's density whatever the window's): a second move to make up for it
    // would race the first under Wine, whose window manager can answer the first move after the second and leave
    // the window at the first size. A frame that still comes out otherwise is made up for, so that the client area
    // is exact. With `centred`, the window is centred on the primary display (as Centre does) in the same move.
    void Fit(const POINT* at, bool centred = false)
    {
        HWND window = Window();
        const RECT outer = Outer(FDpi);
        int width = outer.right - outer.left, height = outer.bottom - outer.top;
        RECT calculated{0, 0, width, height};
        DefWindowProcW(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calculated));
        width += Device(FClientSize.Width, FDpi) - (calculated.right - calculated.left);
        height += Device(FClientSize.Height, FDpi) - (calculated.bottom - calculated.top);
        POINT centre{};
        if (centred) {
            const TPoint origin = CentredOrigin({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                                {width, height});
            centre = {origin.X, origin.Y};
            at = &centre;
        }
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (at ? 0 : SWP_NOMOVE);
        SetWindowPos(window, nullptr, at ? at->x : 0, at ? at->y : 0, width, height, flags);
        RECT client;
        GetClientRect(window, &client);
        const int dx = Device(FClientSize.Width, FDpi) - client.right;
        const int dy = Device(FClientSize.Height, FDpi) - client.bottom;
        if (dx || dy) {
            SetWindowPos(window, nullptr, 0, 0, width + dx, height + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (centred)
                Centre();
        }
    }

    void MakeFont()
    {
        const TFormDesign& design = FForm.Design();
        const HFONT old = FFont.Handle;
        FFont = CreateDesignFont(design.Font, design.PixelsPerInch, FDpi);
        if (old)
            DeleteObject(old);
    }

    // The outer frame centred on the primary display, the whole display counted, in device pixels.
    void Centre()
    {
        RECT outer;
        GetWindowRect(Window(), &outer);
        const TPoint at = CentredOrigin({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                        {outer.right - outer.left, outer.bottom - outer.top});
        SetWindowPos(Window(), nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The first show, as the program was asked to start: minimised (on the task bar only; the window is first
    // shown, in its place, when the entry is restored), maximised, or else shown normally. Minimised is asked by
    // SW_SHOWMINNOACTIVE (a shortcut's "Run: Minimized") and SW_SHOWMINIMIZED (Wine's start /min); every other
    // request, SW_MINIMIZE and SW_HIDE among them, shows the window normally.
    void ShowFirst(int request)
    {
        HWND window = Window();
        HWND application = ApplicationWindow();
        if (request == SW_SHOWMINNOACTIVE || request == SW_SHOWMINIMIZED) {
            ShowWindow(application, SW_SHOWMINNOACTIVE);
            return;
        }
        ShowWindow(window, request == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        // The whole window drawn at once, before the loop turns to the window manager's answers to the map.
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ShowApplicationEntrySoon();
    }

    TForm& FForm;
    UINT FDpi = 96;
    TSize FClientSize{};
    TWinFont FFont;
    std::unique_ptr<TAnnouncements> FAnnouncements;
    std::vector<HWND> FTabChain;
    HWND FFocus = nullptr;
    bool FPlaced = false;
};

class TPanelWindow final : public TPanelPeer, public TWinPeer {
public:
    TPanelWindow(TPanel& panel, TPeer& parent) : FPanel(panel), FForm(TWinPeer::Of(parent).Form())
    {
        Adopt(CreateWindowExW(WS_EX_CONTROLPARENT, PanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN |
                                  WS_CLIPSIBLINGS, 0, 0, 0, 0, WindowOf(parent), nullptr,
                              GetModuleHandleW(nullptr), nullptr));
    }
    ~TPanelWindow() override { Free(); }

    TControl& Control() const override { return FPanel; }
    TWinFormPeer& Form() override { return FForm; }
    void* NativeHandle() const override { return Window(); }
    void SetBounds(const TRect& bounds) override { SetDesignBounds(bounds); }
    void AccessibleChanged() override {}
    void CaptionChanged() override
    {
        InvalidateRect(Window(), nullptr, TRUE);
        if (!GetWindow(Window(), GW_CHILD))
            FForm.RowChanged(Window(), FPanel);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        HWND window = Window();
        switch (message) {
        case WM_NCPAINT:
            return 0; // no frame
        case WM_ERASEBKGND: {
            // The whole panel drawn with the erasing's device context, and then valid: a window shown or uncovered
            // is drawn in one pass, without a paint message of its own. (A context that is not the window's, as
            // printing gives, is drawn into and leaves the window's own update alone.)
            const HDC dc = reinterpret_cast<HDC>(wParam);
            Paint(dc);
            if (FInPaint)
                FErased = true;
            else if (WindowFromDC(dc) == window)
                ValidateRect(window, nullptr);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            FInPaint = true;
            HDC dc = BeginPaint(window, &paint); // erases, and so draws, when the update asks for erasing
            if (!FErased)
                Paint(dc);
            FInPaint = FErased = false;
            EndPaint(window, &paint);
            return 0;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(Wide(FPanel.Caption()).size());
        case WM_GETTEXT: {
            const std::wstring text = Wide(FPanel.Caption());
            if (!wParam)
                return 0;
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(wParam - 1));
            auto* to = reinterpret_cast<wchar_t*>(lParam);
            std::copy_n(text.data(), n, to);
            to[n] = L'\0';
            return static_cast<LRESULT>(n);
        }
        case WM_COMMAND:
            ButtonNotification(wParam, lParam);
            return 0;
        case WM_GETOBJECT:
            if (static_cast<LONG>(lParam) == OBJID_CLIENT)
                if (const LRESULT object = AccessibleObject(window, wParam, FPanel))
                    return object;
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

private:
    // Each bevel a ring one design pixel wide, its edges and their colours as the core's panel geometry gives them;
    // inside them the panel's colour, and the caption centred across, in the band one line high whose top is
    // (inner top + inner bottom - line height) / 2. All in device pixels, the bevel's width too, so that the rings,
    // the fill and the caption meet exactly at any density.
    void Paint(HDC dc)
    {
        RECT client;
        GetClientRect(Window(), &client);
        const std::wstring text = Wide(FPanel.Caption());
        HGDIOBJ old = SelectObject(dc, FForm.Font());
        SIZE extent{};
        if (!text.empty())
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int width = Device(1, FForm.Dpi());
        const TPanelGeometry g = PanelGeometry({client.right, client.bottom}, FPanel.BevelOuter(),
                                               FPanel.BevelInner(), extent.cx, FForm.LineHeight(), width);
        // The bevels' edges as the core gives them, in the button's highlight and shadow colours.
        for (const TBevelEdge& edge : g.Bevels) {
            const TRect& e = edge.Rect;
            const RECT r{e.Left, e.Top, e.Left + e.Width, e.Top + e.Height};
            FillRect(dc, &r, GetSysColorBrush(edge.Colour == TBevelColour::Light ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        }
        const RECT inner{g.Inner.Left, g.Inner.Top, g.Inner.Left + g.Inner.Width, g.Inner.Top + g.Inner.Height};
        // The panels have the button face as their own colour, as the form has.
        FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
        if (!text.empty()) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(SystemColourOf(dynamic_cast<TForm&>(FForm.Control()).Design().Font.Color)));
            ExtTextOutW(dc, g.Caption.X, g.Caption.Y, ETO_CLIPPED, &inner, text.c_str(),
                        static_cast<UINT>(text.size()), nullptr);
        }
        SelectObject(dc, old);
    }

    TPanel& FPanel;
    TWinFormPeer& FForm;
    bool FInPaint = false; // in WM_PAINT's BeginPaint
    bool FErased = false;  // drawn by the erasing BeginPaint asked for
};

class TButtonWindow final : public TButtonPeer, public TWinPeer {
public:
    TButtonWindow(TButton& button, TPeer& parent, int id)
        : FButton(button), FForm(TWinPeer::Of(parent).Form())
    {
        // BS_NOTIFY: the parent hears of the focus arriving, to draw the focused button as the default.
        Adopt(CreateWindowExW(0, L"BUTTON", Wide(button.Caption()).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, 0, 0, 0,
                              WindowOf(parent), reinterpret_cast<HMENU>(INT_PTR(id)),
                              GetModuleHandleW(nullptr), nullptr));
        SendMessageW(Window(), WM_SETFONT, reinterpret_cast<WPARAM>(FForm.Font()), FALSE);
    }
    ~TButtonWindow() override { Free(); }

    TControl& Control() const override { return FButton; }
    TWinFormPeer& Form() override { return FForm; }
    void* NativeHandle() const override { return Window(); }
    void SetBounds(const TRect& bounds) override { SetDesignBounds(bounds); }
    void AccessibleChanged() override {}

private:
    TButton& FButton;
    TWinFormPeer& FForm;
};

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto* peer = dynamic_cast<TFormWindow*>(TWinPeer::Of(window)))
        return peer->Handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto* peer = dynamic_cast<TPanelWindow*>(TWinPeer::Of(window)))
        return peer->Handle(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Control ids for the buttons: never IDOK (1) or IDCANCEL (2), which the dialog manager sends for Enter and
// Escape on its own.
int NextButtonId()
{
    static int next = 100;
    return ++next;
}
} // namespace

// --- every control's window ---

TWinPeer::~TWinPeer() = default;

TWinPeer* TWinPeer::Of(HWND window)
{
    if (!window)
        return nullptr;
    DWORD process = 0;
    if (!GetWindowThreadProcessId(window, &process) || process != GetCurrentProcessId())
        return nullptr;
    if (OfLayerClass(window))
        return reinterpret_cast<TWinPeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return static_cast<TWinPeer*>(GetPropW(window, ButtonMark));
}

TWinPeer& TWinPeer::Of(const TPeer& peer)
{
    return *Of(WindowOf(peer));
}

void TWinPeer::Adopt(HWND window)
{
    if (!window)
        WindowNotMade();
    FWindow = window;
    if (OfLayerClass(window))
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    else
        SetPropW(window, ButtonMark, this);
}

void TWinPeer::SetDesignBounds(const TRect& bounds)
{
    FBounds = bounds;
    if (Form().Placed())
        Place();
}

void TWinPeer::Place()
{
    const RECT r = Device(FBounds, Form().Dpi());
    SetWindowPos(FWindow, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinPeer::Free()
{
    if (!FWindow)
        return;
    // The window no longer belongs to a control; it answers no message as one.
    if (OfLayerClass(FWindow))
        SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    else
        RemovePropW(FWindow, ButtonMark);
    if (Application && Application->Dispatching()) {
        ShowWindow(FWindow, SW_HIDE);
        PostMessageW(ApplicationWindow(), FreeWindow, reinterpret_cast<WPARAM>(FWindow), 0);
    } else {
        DestroyWindow(FWindow);
    }
    FWindow = nullptr;
}

void RegisterWindowClasses(HINSTANCE instance)
{
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProcedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = FormClass; // no icon: a dialog frame shows none; the task-bar entry has the application's
    FormAtom = RegisterClassExW(&form);

    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = PanelProcedure;
    // A panel resized is drawn whole again: its bevels stand at its edges and its caption in its middle, so no
    // part of what it showed keeps its place (a maximised start lays the panels out after they were first drawn).
    panel.style = CS_HREDRAW | CS_VREDRAW;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.lpszClassName = PanelClass;
    PanelAtom = RegisterClassExW(&panel);
}

bool FreeWindowMessage(UINT message, WPARAM wParam)
{
    if (message != FreeWindow)
        return false;
    DestroyWindow(reinterpret_cast<HWND>(wParam));
    return true;
}

std::unique_ptr<TFormPeer> CreateWinFormPeer(TForm& form)
{
    return std::make_unique<TFormWindow>(form);
}

std::unique_ptr<TPanelPeer> CreateWinPanelPeer(TPanel& panel, TPeer& parent)
{
    return std::make_unique<TPanelWindow>(panel, parent);
}

std::unique_ptr<TButtonPeer> CreateWinButtonPeer(TButton& button, TPeer& parent)
{
    return std::make_unique<TButtonWindow>(button, parent, NextButtonId());
}
