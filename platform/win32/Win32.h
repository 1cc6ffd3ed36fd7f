// SPDX-License-Identifier: MIT
// What the Windows backend's files share: text conversion, the density, and the peer behind every control.
#pragma once

// The layer's headers come before <windows.h>: the design names values (SHIFTJIS_CHARSET) that <windows.h>
// defines as macros.
#include "Application.h"
#include "Backend.h"
#include "Controls.h"
#include "Forms.h"

// The design's character set, named before <windows.h> makes its name a macro.
constexpr TFontCharset DesignShiftJis = SHIFTJIS_CHARSET;

#include <windows.h>

#include <string>
#include <string_view>

class TControl;
class TForm;

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view text);

// Design pixels (96 per inch) to device pixels at `dpi`. Edges are converted, not lengths, so that controls that
// touch in the design touch on the screen at every density.
inline int Device(int design, UINT dpi)
{
    return MulDiv(design, static_cast<int>(dpi), 96);
}
inline RECT Device(const TRect& r, UINT dpi)
{
    return {Device(r.Left, dpi), Device(r.Top, dpi), Device(r.Left + r.Width, dpi), Device(r.Top + r.Height, dpi)};
}
inline int Design(int device, UINT dpi)
{
    return MulDiv(device, 96, static_cast<int>(dpi));
}

// A call of a system DLL (from the system's folder only), looked up when first needed; null where the system has
// none. It adds nothing to the program's import table, and the program runs where the call is missing.
template <typename T>
T SystemCall(const wchar_t* library, const char* name)
{
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Through the generic function pointer type, which converts to any other without a warning.
    return module ? reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// The application's title before the application exists (the command line's answer, a window not made): the one
// it will have.
std::string ApplicationTitleAtStart();

// Ends the program when a window of the layer cannot be made (the system is out of resources, or a hook refused
// it): the error box says so, and the program ends with a failure status.
[[noreturn]] void WindowNotMade();

class TWinFormPeer;
class TPanel;

// The window of one control, and what every control's window does: it stands where the core puts it, at the
// density of its form's monitor.
class TWinPeer {
public:
    virtual ~TWinPeer();
    HWND Window() const { return FWindow; }
    virtual TControl& Control() const = 0;
    virtual TWinFormPeer& Form() = 0;
    // Places the window again at its form's current density (after a change of density).
    void Place();
    // The peer behind a window of the layer, or null for any other window (a message box's, the IME's, a window
    // of another process). The layer's own are known by their classes, and its push buttons by a mark of its own.
    static TWinPeer* Of(HWND window);
    // A peer of this backend's, through its window (TPeer::NativeHandle): every peer the backend is handed it made.
    static TWinPeer& Of(const TPeer& peer);

protected:
    // Takes the window made for the control; none (its creation failed) ends the program.
    void Adopt(HWND window);
    // Destroys the window: at once, or once the handler that is running has returned (it may be the window's own
    // click that is being delivered).
    void Free();
    void SetDesignBounds(const TRect& bounds);

private:
    HWND FWindow = nullptr;
    TRect FBounds;
};

// The window behind a peer of this backend's.
inline HWND WindowOf(const TPeer& peer)
{
    return static_cast<HWND>(peer.NativeHandle());
}

// The peer of the form: the one window the user sees of the program, owned by the application's window.
class TWinFormPeer : public TFormPeer, public TWinPeer {
public:
    void* NativeHandle() const override { return Window(); }
    virtual UINT Dpi() const = 0;
    // Whether the form's windows stand where the core puts them: from the form's first show on. Before it the
    // core's sizes and places are kept, and given to the windows once, as the form is first shown.
    virtual bool Placed() const = 0;
    virtual HFONT Font() const = 0;
    // Line height of the font ("W"), in device pixels.
    virtual int LineHeight() const = 0;
    // The buttons in the order Tab walks them.
    virtual const std::vector<HWND>& TabChain() const = 0;
    // The focused button is drawn as the default push button.
    virtual void FocusChanged(HWND focused) = 0;
    // A row's caption has changed: assistive technology is told.
    virtual void RowChanged(HWND window, const TPanel& row) = 0;
};

// Handles a key that goes to a button of a form: Tab, Shift+Tab and the arrows move the focus with wrap, Enter
// presses the button unless Shift, Ctrl or Alt is held, Escape does nothing. True when the key was handled.
bool FormKeyboard(const MSG& message);

// The application's window: it owns the task-bar entry and every form.
HWND ApplicationWindow();
// Shows the application's window, and so the task-bar entry, once the message loop has put the first frame of the
// form on the screen (the entry's window mapped before it would delay the form's).
void ShowApplicationEntrySoon();
// Handles the application window's message that destroys a control's window left over from a handler; true if
// it was that message.
bool FreeWindowMessage(UINT message, WPARAM wParam);

std::unique_ptr<TFormPeer> CreateWinFormPeer(TForm& form);
std::unique_ptr<TPanelPeer> CreateWinPanelPeer(TPanel& panel, TPeer& parent);
std::unique_ptr<TButtonPeer> CreateWinButtonPeer(TButton& button, TPeer& parent);

// The window classes of the layer; registered once.
void RegisterWindowClasses(HINSTANCE instance);
extern const wchar_t* const FormClass;
extern const wchar_t* const PanelClass;
