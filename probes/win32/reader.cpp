// stop-gap reader: walks the accessible tree of the window titled 変調確認表, presses Space, reads again, counts events
#include <windows.h>
#include <oleacc.h>
#include <cstdio>
#include <string>
// Dumps a window's accessible tree to a file, listens about three seconds for name, description
// and value changes, then dumps the tree again, so the two dumps can be compared beside the event
// count. wmain drives the run, walk recurses through the tree, and the hook callback writes to the
// same stream. That stream is opened in UTF-8 mode, so it takes wide-character output only.
static FILE* out;
static void p(const wchar_t* s) { fputws(s, out); }
// Takes ownership of b and frees it, so each BSTR may be passed just once. Null becomes (none),
// while an empty string stays empty.
static std::wstring str(BSTR b) { std::wstring s = b ? std::wstring(b, SysStringLen(b)) : L"(none)"; SysFreeString(b); return s; }
static void walk(IAccessible* a, VARIANT self, int depth) {
    BSTR name = nullptr, value = nullptr, desc = nullptr; VARIANT role; VariantInit(&role);
    a->get_accName(self, &name); a->get_accValue(self, &value); a->get_accDescription(self, &desc); a->get_accRole(self, &role);
    wchar_t roleText[64] = L""; if (role.vt == VT_I4) GetRoleTextW(role.lVal, roleText, 64);
    fwprintf(out, L"%*s[%ls] name=\"%ls\" value=\"%ls\" desc=\"%ls\"\n", depth * 2, L"", roleText, str(name).c_str(), str(value).c_str(), str(desc).c_str());
    // Any other child id names a simple element that its parent's object answers for; it has no
    // children to visit.
    if (self.lVal != CHILDID_SELF) return;
    long n = 0; a->get_accChildCount(&n);
    if (n <= 0 || depth > 8) return;
    VARIANT kids[32]; long got = 0;
    // Capped to the array: of 40 children, the first 32 are asked for.
    AccessibleChildren(a, 0, n > 32 ? 32 : n, kids, &got);
    for (long i = 0; i < got; ++i) {
        if (kids[i].vt == VT_DISPATCH) {
            // QueryInterface adds its own reference, so the one from AccessibleChildren can go at
            // once.
            IAccessible* c = nullptr; kids[i].pdispVal->QueryInterface(__uuidof(IAccessible), (void**)&c);
            kids[i].pdispVal->Release();
            if (c) { VARIANT s; s.vt = VT_I4; s.lVal = CHILDID_SELF; walk(c, s, depth + 1); c->Release(); }
        } else if (kids[i].vt == VT_I4) walk(a, kids[i], depth + 1);
    }
}
static int events = 0;
static void CALLBACK hook(HWINEVENTHOOK, DWORD e, HWND, LONG, LONG, DWORD, DWORD) { fwprintf(out, L"event %#lx\n", e); ++events; }
int wmain() {
    out = _wfopen(L"reader.txt", L"w, ccs=UTF-8");
    CoInitialize(nullptr);
    HWND w = nullptr;
    for (int i = 0; i < 100 && !w; ++i) { w = FindWindowW(L"HenchouForm", nullptr); if (!w) Sleep(100); }
    if (!w) { p(L"no window\n"); return 1; }
    IAccessible* a = nullptr;
    HRESULT hr = AccessibleObjectFromWindow(w, OBJID_CLIENT, __uuidof(IAccessible), (void**)&a); if (FAILED(hr)) { fwprintf(out, L"no object %#lx\n", hr); return 1; }
    VARIANT s; s.vt = VT_I4; s.lVal = CHILDID_SELF; walk(a, s, 0);
    // Out-of-context events are delivered on this thread as it pumps messages, hence the
    // PeekMessageW loop below; the counter needs no lock.
    HWINEVENTHOOK h = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, hook, 0, 0, WINEVENT_OUTOFCONTEXT);
    HWINEVENTHOOK h2 = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, hook, 0, 0, WINEVENT_OUTOFCONTEXT);
    SetForegroundWindow(w);
    HWND shift = FindWindowExW(nullptr, nullptr, L"BUTTON", nullptr);
    (void)shift;
    // Unsigned subtraction keeps the elapsed time right even if the tick count wraps.
    DWORD start = GetTickCount();
    PostMessageW(w, WM_APP, 0, 0);
    // press via the real keyboard is the test's job; here the reader waits for events after the test presses
    MSG m; while (GetTickCount() - start < 3000) { while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m); Sleep(10); }
    fwprintf(out, L"events=%d\n", events);
    walk(a, s, 0);
    UnhookWinEvent(h); UnhookWinEvent(h2);
    a->Release(); fclose(out); return 0;
}
