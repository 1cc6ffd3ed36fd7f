// SPDX-License-Identifier: MIT
// Reads a window's Active Accessibility tree from outside, as a screen reader on Windows does, and prints it as
// UTF-8 lines for tests to compare. The Windows API and oleacc only.
//
//   accessible-tree [--wait SECONDS] [--press NAME [--times N]] [--events SECONDS] TITLE
//
// Finds the top-level window titled TITLE (waiting up to --wait seconds, 10 by default), takes its client object
// (AccessibleObjectFromWindow, OBJID_CLIENT) and prints it and every object below it, one line each:
//
//   PATH<TAB>ROLE<TAB>NAME<TAB>VALUE<TAB>DESCRIPTION<TAB>STATES
//
// PATH is 0 for the client object and the 1-based child indices below it ("0.2.1"). A child window stands in the
// tree as its client object: the window object around it (role window, which Wine leaves empty) is skipped. ROLE a short name of the role
// (pushbutton, statictext, client, ...; an unknown role as its number); STATES the names of the set state bits
// (focused, focusable, default, unavailable, invisible, ...) joined by commas. A missing name, value or description
// is empty.
//
// With --press NAME it listens for name, value and description changes of the window's process (SetWinEventHook,
// out of context), does the default action of the first object below the client named NAME (a window whose object
// has no default action, as Wine's standard buttons, is sent a click instead) N times in a row (1 by default: a
// storm of presses with more), prints each event that arrives in
// --events seconds (1 by default) as
//
//   event<TAB>namechange|valuechange|descriptionchange<TAB>NAME<TAB>VALUE
//
// with the name and value the changed object has then, and prints the tree once more after a line "after".
// Exit status: 0, or 2 for bad arguments, 3 when the window is not found, 4 when it has no accessible object,
// 5 when there is no such object or its action fails.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace {
void Write(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    bytes += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring Take(BSTR text)
{
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

VARIANT Child(LONG id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::wstring RoleName(IAccessible* object, LONG id)
{
    VARIANT role;
    VariantInit(&role);
    if (FAILED(object->get_accRole(Child(id), &role)))
        return L"(failed)";
    if (role.vt != VT_I4) {
        VariantClear(&role);
        return L"(not a number)";
    }
    switch (role.lVal) {
    case ROLE_SYSTEM_WINDOW: return L"window";
    case ROLE_SYSTEM_CLIENT: return L"client";
    case ROLE_SYSTEM_PANE: return L"pane";
    case ROLE_SYSTEM_GROUPING: return L"grouping";
    case ROLE_SYSTEM_PUSHBUTTON: return L"pushbutton";
    case ROLE_SYSTEM_STATICTEXT: return L"statictext";
    case ROLE_SYSTEM_TEXT: return L"text";
    case ROLE_SYSTEM_TABLE: return L"table";
    case ROLE_SYSTEM_ROW: return L"row";
    case ROLE_SYSTEM_CELL: return L"cell";
    case ROLE_SYSTEM_LIST: return L"list";
    case ROLE_SYSTEM_LISTITEM: return L"listitem";
    case ROLE_SYSTEM_DIALOG: return L"dialog";
    case ROLE_SYSTEM_TITLEBAR: return L"titlebar";
    case ROLE_SYSTEM_MENUBAR: return L"menubar";
    case ROLE_SYSTEM_SCROLLBAR: return L"scrollbar";
    case ROLE_SYSTEM_GRIP: return L"grip";
    }
    return std::to_wstring(role.lVal);
}

std::wstring States(IAccessible* object, LONG id)
{
    VARIANT state;
    VariantInit(&state);
    if (FAILED(object->get_accState(Child(id), &state)) || state.vt != VT_I4)
        return L"(failed)";
    static const struct {
        LONG bit;
        const wchar_t* name;
    } names[] = {
        {STATE_SYSTEM_UNAVAILABLE, L"unavailable"}, {STATE_SYSTEM_FOCUSED, L"focused"},
        {STATE_SYSTEM_PRESSED, L"pressed"},         {STATE_SYSTEM_DEFAULT, L"default"},
        {STATE_SYSTEM_READONLY, L"readonly"},       {STATE_SYSTEM_INVISIBLE, L"invisible"},
        {STATE_SYSTEM_OFFSCREEN, L"offscreen"},     {STATE_SYSTEM_FOCUSABLE, L"focusable"},
    };
    std::wstring result;
    for (const auto& name : names) {
        if (state.lVal & name.bit)
            result += (result.empty() ? L"" : L",") + std::wstring(name.name);
    }
    return result;
}

std::wstring Name(IAccessible* object, LONG id)
{
    BSTR text = nullptr;
    return SUCCEEDED(object->get_accName(Child(id), &text)) ? Take(text) : std::wstring();
}

std::wstring Value(IAccessible* object, LONG id)
{
    BSTR text = nullptr;
    return SUCCEEDED(object->get_accValue(Child(id), &text)) ? Take(text) : std::wstring();
}

std::wstring Description(IAccessible* object, LONG id)
{
    BSTR text = nullptr;
    return SUCCEEDED(object->get_accDescription(Child(id), &text)) ? Take(text) : std::wstring();
}

IAccessible* ClientOf(HWND window)
{
    IAccessible* client = nullptr;
    const HRESULT result = AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&client));
    if (FAILED(result) || !client) {
        Write(L"error\tAccessibleObjectFromWindow\t" + std::to_wstring(static_cast<unsigned long>(result)));
        return nullptr;
    }
    return client;
}
struct Found {
    IAccessible* object = nullptr;
    LONG id = CHILDID_SELF;
};

// Prints the object (id on object) and, when it is an object of its own, its children. Remembers the first object
// below the client named press.
void Walk(IAccessible* object, LONG id, const std::wstring& path, int depth, const std::wstring& press, Found& found)
{
    const std::wstring role = RoleName(object, id);
    const std::wstring name = Name(object, id);
    Write(path + L"\t" + role + L"\t" + name + L"\t" + Value(object, id) + L"\t" + Description(object, id) + L"\t" +
          States(object, id));
    if (!press.empty() && !found.object && path != L"0" && name == press) {
        object->AddRef();
        found = {object, id};
    }
    if (id != CHILDID_SELF || depth >= 6)
        return;
    LONG count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0)
        return;
    std::vector<VARIANT> children(count);
    LONG obtained = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &obtained)))
        return;
    for (LONG i = 0; i < obtained; ++i) {
        const std::wstring childPath = path + L"." + std::to_wstring(i + 1);
        VARIANT& child = children[i];
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            IAccessible* accessible = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&accessible)))) {
                // A child window is given as its window object; what it shows is its client object below that.
                HWND own = nullptr, parent = nullptr;
                if (SUCCEEDED(WindowFromAccessibleObject(accessible, &own)) && own &&
                    SUCCEEDED(WindowFromAccessibleObject(object, &parent)) && own != parent) {
                    if (IAccessible* client = ClientOf(own)) {
                        accessible->Release();
                        accessible = client;
                    }
                }
                Walk(accessible, CHILDID_SELF, childPath, depth + 1, press, found);
                accessible->Release();
            } else {
                Write(childPath + L"\t(no IAccessible)");
            }
        } else if (child.vt == VT_I4) {
            Walk(object, child.lVal, childPath, depth + 1, press, found);
        } else {
            Write(childPath + L"\t(empty)");
        }
        VariantClear(&child);
    }
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD)
{
    const wchar_t* kind = event == EVENT_OBJECT_NAMECHANGE    ? L"namechange"
                          : event == EVENT_OBJECT_VALUECHANGE ? L"valuechange"
                                                              : L"descriptionchange";
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    std::wstring name, value;
    if (SUCCEEDED(AccessibleObjectFromEvent(window, objectId, childId, &object, &child)) && object) {
        const LONG id = child.vt == VT_I4 ? child.lVal : CHILDID_SELF;
        name = Name(object, id);
        value = Value(object, id);
        object->Release();
    }
    Write(std::wstring(L"event\t") + kind + L"\t" + name + L"\t" + value);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    double wait = 10, events = 1;
    int times = 1;
    std::wstring press, title;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--wait" && i + 1 < argc)
            wait = _wtof(argv[++i]);
        else if (argument == L"--events" && i + 1 < argc)
            events = _wtof(argv[++i]);
        else if (argument == L"--times" && i + 1 < argc)
            times = _wtoi(argv[++i]);
        else if (argument == L"--press" && i + 1 < argc)
            press = argv[++i];
        else if (title.empty())
            title = argument;
        else
            return 2;
    }
    if (title.empty())
        return 2;

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window = nullptr;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(wait * 1000);
    while (!(window = FindWindowW(nullptr, title.c_str())) && GetTickCount64() < deadline)
        Sleep(50);
    if (!window)
        return 3;

    IAccessible* client = ClientOf(window);
    if (!client)
        return 4;
    Found found;
    Walk(client, CHILDID_SELF, L"0", 0, press, found);
    client->Release();
    if (press.empty())
        return 0;
    if (!found.object)
        return 5;

    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, process, 0,
                                         WINEVENT_OUTOFCONTEXT);
    HRESULT pressed = S_OK;
    for (int i = 0; i < times && SUCCEEDED(pressed); ++i) {
        pressed = found.object->accDoDefaultAction(Child(found.id));
        HWND button = nullptr;
        if (FAILED(pressed) && found.id == CHILDID_SELF &&
            SUCCEEDED(WindowFromAccessibleObject(found.object, &button)) && button && button != window)
            pressed = PostMessageW(button, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }
    found.object->Release();
    if (FAILED(pressed)) {
        Write(L"press\tfailed\t" + std::to_wstring(static_cast<unsigned long>(pressed)));
        return 5;
    }
    const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(events * 1000);
    for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (hook)
        UnhookWinEvent(hook);

    Write(L"after");
    client = ClientOf(window);
    if (!client)
        return 4;
    Found none;
    Walk(client, CHILDID_SELF, L"0", 0, std::wstring(), none);
    client->Release();
    CoUninitialize();
    return 0;
}
