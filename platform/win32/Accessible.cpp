// SPDX-License-Identifier: MIT
// An IAccessible of the layer's own for forms and panels; the system's standard object answers the rest (where
// the window stands, its parent, navigation, hit tests), and buttons are the system's own.
#include "Accessible.h"

#include "Layout.h"

#include <oleacc.h>
#include <uiautomationcore.h>

#include <algorithm>
#include <vector>

namespace {
// Looks `name` up in the system's `library` into `to`, a function pointer of the call's own type.
template <typename T>
void LookUp(const wchar_t* library, const char* name, T& to)
{
    to = SystemCall<T>(library, name);
}

// The calls of COM and Active Accessibility that the windows' accessible objects need, looked up in the system's
// DLLs when a client first asks for an object, and the thread in COM's single-threaded apartment from then on.
// Only assistive technology asks: a start imports none of ole32, oleaut32 and oleacc, which the system would
// otherwise load, with COM's own libraries, before the first window.
struct TOle {
    decltype(&::CoUninitialize) CoUninitialize = nullptr;
    decltype(&::SysAllocStringLen) SysAllocStringLen = nullptr;
    decltype(&::SysFreeString) SysFreeString = nullptr;
    decltype(&::CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
    decltype(&::LresultFromObject) LresultFromObject = nullptr;
    decltype(&::AccessibleObjectFromWindow) AccessibleObjectFromWindow = nullptr;
    bool Joined = false; // the thread joined COM here, and leaves it at the end (EndAccessibility)
};

TOle TheOle;
bool OleLookedUp = false;

// The calls, all of them, or null where the system lacks one (then no client is answered).
const TOle* Ole()
{
    if (!OleLookedUp) {
        OleLookedUp = true;
        decltype(&::CoInitialize) coInitialize = nullptr;
        TOle& c = TheOle;
        LookUp(L"ole32.dll", "CoInitialize", coInitialize);
        LookUp(L"ole32.dll", "CoUninitialize", c.CoUninitialize);
        LookUp(L"oleaut32.dll", "SysAllocStringLen", c.SysAllocStringLen);
        LookUp(L"oleaut32.dll", "SysFreeString", c.SysFreeString);
        LookUp(L"oleacc.dll", "CreateStdAccessibleObject", c.CreateStdAccessibleObject);
        LookUp(L"oleacc.dll", "LresultFromObject", c.LresultFromObject);
        LookUp(L"oleacc.dll", "AccessibleObjectFromWindow", c.AccessibleObjectFromWindow);
        if (coInitialize && c.CoUninitialize && c.SysAllocStringLen && c.SysFreeString &&
            c.CreateStdAccessibleObject && c.LresultFromObject && c.AccessibleObjectFromWindow)
            c.Joined = SUCCEEDED(coInitialize(nullptr));
        else
            c = TOle{};
    }
    return TheOle.LresultFromObject ? &TheOle : nullptr;
}

std::vector<HWND> ChildWindows(HWND window)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child))
            children.push_back(child);
    std::stable_sort(children.begin(), children.end(), [](HWND a, HWND b) {
        RECT ra, rb;
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ReadsBefore({ra.left, ra.top}, {rb.left, rb.top});
    });
    return children;
}

bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

BSTR Text(const TOle& ole, std::wstring_view text)
{
    return ole.SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

BSTR Text(const TOle& ole, std::string_view utf8)
{
    return Text(ole, std::wstring_view(Wide(utf8)));
}

// IUnknown for an object of `Interface` (and of the interfaces it derives from, `Also`): counted references,
// the object freed at the last Release.
template <typename Interface, typename... Also>
class TComObject : public Interface {
public:
    virtual ~TComObject() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        if (id == __uuidof(IUnknown) || id == __uuidof(Interface) || ((id == __uuidof(Also)) || ...)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&FReferences); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = InterlockedDecrement(&FReferences);
        if (!left)
            delete this;
        return left;
    }

private:
    LONG FReferences = 1;
};

class TAccessible final : public TComObject<IAccessible, IDispatch> {
public:
    TAccessible(const TOle& ole, HWND window, TControl& control, IAccessible* standard)
        : FOle(ole), FWindow(window), FControl(control), FPeer(TWinPeer::Of(window)), FStandard(standard)
    {
    }
    ~TAccessible() override { FStandard->Release(); }

    // --- IDispatch (no type information: clients call IAccessible directly) ---
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // --- the child windows, each an accessible object of its own ---
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!Alive())
            return RPC_E_DISCONNECTED;
        *count = static_cast<long>(ChildWindows(FWindow).size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        *out = nullptr;
        if (!Alive())
            return RPC_E_DISCONNECTED;
        const std::vector<HWND> children = ChildWindows(FWindow);
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<long>(children.size()))
            return E_INVALIDARG;
        return FOle.AccessibleObjectFromWindow(children[static_cast<std::size_t>(child.lVal - 1)], OBJID_CLIENT,
                                          __uuidof(IDispatch), reinterpret_cast<void**>(out));
    }

    // --- what the control is and shows ---
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override
    {
        if (!IsSelf(child) || !Alive())
            return FStandard->get_accName(child, out);
        if (const TForm* form = dynamic_cast<const TForm*>(&FControl)) {
            *out = Text(FOle, form->Caption());
            return S_OK;
        }
        const TAccessibleDesign* design = FControl.Accessible();
        if (!design || !design->Name) {
            *out = nullptr;
            return S_FALSE;
        }
        *out = Text(FOle, std::string_view(design->Name));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        if (!IsSelf(child) || !Alive())
            return FStandard->get_accValue(child, out);
        const TPanel* row = Row();
        if (!row) {
            *out = nullptr;
            return S_FALSE;
        }
        *out = Text(FOle, row->Caption());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        if (!IsSelf(child) || !Alive())
            return FStandard->get_accDescription(child, out);
        const TPanel* row = Row();
        const TAccessibleDesign* design = FControl.Accessible();
        if (!row || !design || !design->Describe) {
            *out = nullptr;
            return S_FALSE;
        }
        *out = Text(FOle, design->Describe(row->Caption()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        if (!IsSelf(child) || !Alive())
            return FStandard->get_accRole(child, out);
        if (dynamic_cast<const TForm*>(&FControl))
            return FStandard->get_accRole(child, out);
        out->vt = VT_I4;
        out->lVal = Row() ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_GROUPING;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        const HRESULT result = FStandard->get_accState(child, out);
        // A panel takes no focus; a row's text is read-only.
        if (SUCCEEDED(result) && IsSelf(child) && Alive() && out->vt == VT_I4 && !dynamic_cast<const TForm*>(&FControl))
            out->lVal = (out->lVal & ~(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED)) | STATE_SYSTEM_READONLY;
        return result;
    }

    // --- the rest as the system's standard object answers it ---
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override { return FStandard->get_accParent(out); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* o) override { return FStandard->get_accHelp(c, o); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, long* t) override
    {
        return FStandard->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* o) override
    {
        return FStandard->get_accKeyboardShortcut(c, o);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* o) override { return FStandard->get_accFocus(o); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* o) override { return FStandard->get_accSelection(o); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* o) override
    {
        return FStandard->get_accDefaultAction(c, o);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override { return FStandard->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override
    {
        return FStandard->accLocation(x, y, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* o) override
    {
        return FStandard->accNavigate(d, s, o);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* o) override { return FStandard->accHitTest(x, y, o); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return FStandard->accDoDefaultAction(c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // A client may hold the object after the window has gone; the control has gone with it.
    bool Alive() const { return FPeer && IsWindow(FWindow) && TWinPeer::Of(FWindow) == FPeer; }
    // The panel when it is a row: one that holds no other control.
    const TPanel* Row() const
    {
        const auto* panel = dynamic_cast<const TPanel*>(&FControl);
        return panel && !GetWindow(FWindow, GW_CHILD) ? panel : nullptr;
    }

    const TOle& FOle;
    HWND FWindow;
    TControl& FControl;
    const TWinPeer* FPeer;
    IAccessible* FStandard;
};
} // namespace

LRESULT AccessibleObject(HWND window, WPARAM flags, TControl& control)
{
    const TOle* ole = Ole();
    if (!ole)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(ole->CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&standard))))
        return 0;
    auto* object = new TAccessible(*ole, window, control, standard);
    const LRESULT result = ole->LresultFromObject(__uuidof(IAccessible), flags, object);
    object->Release();
    return result;
}

void EndAccessibility()
{
    if (TheOle.Joined)
        TheOle.CoUninitialize();
    TheOle = TOle{};
    OleLookedUp = false;
}

// --- announcements ---

namespace {
// UI Automation's calls that the announcements need, looked up in the system's uiautomationcore.dll: all of them,
// or none when the system has no notification event (before Windows 10 1709). Calling them through pointers keeps
// the program's import table as it is, and the program running where they are missing.
struct TUiAutomation {
    HRESULT(WINAPI* RaiseNotificationEvent)(IRawElementProviderSimple*, int kind, int processing, BSTR text,
                                            BSTR activity) = nullptr;
    LRESULT(WINAPI* ReturnRawElementProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
    HRESULT(WINAPI* HostProviderFromHwnd)(HWND, IRawElementProviderSimple**) = nullptr;
    HRESULT(WINAPI* DisconnectProvider)(IRawElementProviderSimple*) = nullptr; // Windows 8 and later; optional
};

const TUiAutomation& UiAutomation()
{
    static const TUiAutomation calls = [] {
        TUiAutomation c;
        LookUp(L"uiautomationcore.dll", "UiaRaiseNotificationEvent", c.RaiseNotificationEvent);
        LookUp(L"uiautomationcore.dll", "UiaReturnRawElementProvider", c.ReturnRawElementProvider);
        LookUp(L"uiautomationcore.dll", "UiaHostProviderFromHwnd", c.HostProviderFromHwnd);
        LookUp(L"uiautomationcore.dll", "UiaDisconnectProvider", c.DisconnectProvider);
        if (!c.RaiseNotificationEvent || !c.ReturnRawElementProvider || !c.HostProviderFromHwnd)
            return TUiAutomation{};
        return c;
    }();
    return calls;
}

// What the notification is: the outcome of the user's action, of which only the latest counts.
constexpr int NotificationKindActionCompleted = 2;
constexpr int NotificationProcessingMostRecent = 3;
constexpr UINT_PTR AnnouncementTimer = 1;
// From uiautomationcoreapi.h, which MinGW's C++ cannot read.
constexpr LONG UiaRootObjectId = -25;
constexpr HRESULT ElementNotAvailable = static_cast<HRESULT>(0x80040201); // UIA_E_ELEMENTNOTAVAILABLE
} // namespace

// The form's window to UI Automation, as the element the notifications come from. It adds nothing to what the
// system's own provider of the window says (its name is the title, its children the child windows, each read
// through Active Accessibility).
struct TAnnouncementProvider final : TComObject<IRawElementProviderSimple> {
    explicit TAnnouncementProvider(HWND window) : Window(window) {}

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override
    {
        *out = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** out) override
    {
        *out = nullptr;
        return Window ? S_OK : ElementNotAvailable;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* out) override
    {
        out->vt = VT_EMPTY; // the window's own provider answers
        return Window ? S_OK : ElementNotAvailable;
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override
    {
        *out = nullptr;
        if (!Window)
            return ElementNotAvailable;
        return UiAutomation().HostProviderFromHwnd(Window, out);
    }

    HWND Window; // null once the form has gone
};

TAnnouncements::TAnnouncements(HWND form) : FForm(form) {}

TAnnouncements::~TAnnouncements()
{
    KillTimer(FForm, AnnouncementTimer);
    if (!FProvider)
        return;
    FProvider->Window = nullptr;
    const TUiAutomation& uia = UiAutomation();
    uia.ReturnRawElementProvider(FForm, 0, 0, nullptr); // UI Automation lets go of the window's provider
    if (uia.DisconnectProvider)
        uia.DisconnectProvider(FProvider);
    FProvider->Release();
}

void TAnnouncements::CaptionChanged(HWND window, const TPanel& row)
{
    if (!IsWindowVisible(FForm))
        return;
    if (std::find(FChanged.begin(), FChanged.end(), window) == FChanged.end())
        FChanged.push_back(window);
    const TAccessibleDesign* design = row.Accessible();
    if (design && design->Describe && design->Announced)
        FText = Wide(design->Describe(row.Caption()));
    // Each change starts the pause again.
    SetTimer(FForm, AnnouncementTimer, Pause, nullptr);
}

bool TAnnouncements::Timer(WPARAM id)
{
    if (id != AnnouncementTimer)
        return false;
    KillTimer(FForm, AnnouncementTimer);
    std::vector<HWND> changed;
    changed.swap(FChanged);
    std::wstring text;
    text.swap(FText);
    for (HWND window : changed) {
        const TWinPeer* peer = TWinPeer::Of(window);
        if (!peer)
            continue; // gone during the pause
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
        const TAccessibleDesign* design = peer->Control().Accessible();
        if (design && design->Describe)
            NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window, OBJID_CLIENT, CHILDID_SELF);
    }
    const TUiAutomation& uia = UiAutomation();
    if (text.empty() || !uia.RaiseNotificationEvent)
        return true;
    const TOle* ole = Ole();
    if (!ole)
        return true;
    if (!FProvider)
        FProvider = new TAnnouncementProvider(FForm);
    BSTR said = Text(*ole, std::wstring_view(text));
    BSTR activity = Text(*ole, std::wstring_view(L"henchou.transposition"));
    uia.RaiseNotificationEvent(FProvider, NotificationKindActionCompleted, NotificationProcessingMostRecent, said,
                               activity);
    ole->SysFreeString(activity);
    ole->SysFreeString(said);
    return true;
}

LRESULT TAnnouncements::Object(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<LONG>(lParam) != UiaRootObjectId)
        return 0;
    // Only where there are notifications to raise: elsewhere UI Automation reads the window as it always has.
    const TUiAutomation& uia = UiAutomation();
    if (!uia.RaiseNotificationEvent || !Ole())
        return 0;
    if (!FProvider)
        FProvider = new TAnnouncementProvider(FForm);
    return uia.ReturnRawElementProvider(FForm, wParam, lParam, FProvider);
}
