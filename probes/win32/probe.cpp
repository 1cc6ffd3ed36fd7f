// A standalone probe of the chart window on the Windows API alone: the dialog frame, the panels drawn with GDI,
// the push buttons, the font and its fall-backs, the keyboard, the task-bar entry, the start-up show request, the
// ways out, log-off, the error box, the density and Active Accessibility. Not the program: the layout is written
// out by hand here. Environment variables choose what is probed:
//   PROBE_TASKBAR=appwindow|classic   the form has its own entry, or a visible zero-size application window owns it
//   PROBE_THROW=1                     the press of 変調 throws after shifting
//   PROBE_FACE=name                   the face asked for instead of ＭＳ ゴシック
// It writes what it found (face, dpi, rectangles, exit path) to PROBE_LOG when that is set.
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Twelve cells of three characters, 36 in all, each a note name padded with spaces. Shift and
// Transposition count in these cells, so a name of another width would break both.
const wchar_t* const Sharps = L"C  C# D  D# E  F  F# G  G# A  A# B  ";
const wchar_t* const Flats = L"C  Db D  Eb E  F  Gb G  Ab A  Bb B  ";
const wchar_t* const Caption = L"\x5909\x8abf\x78ba\x8a8d\x8868"; // 変調確認表
const wchar_t* const FaceWanted = L"\xff2d\xff33 \x30b4\x30b7\x30c3\x30af"; // ＭＳ ゴシック
constexpr int IdShift = 101, IdExit = 102;                   // not IDOK (1) or IDCANCEL (2)

// Stays null where PROBE_LOG is not set or the file cannot be opened; Note then does nothing.
FILE* Log = nullptr;
void Note(const char* format, ...)
{
    if (!Log)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(Log, format, args);
    va_end(args);
    fputc('\n', Log);
    // Flushed line by line, so that the log still holds what happened before a sudden end, such as
    // the end of the session.
    fflush(Log);
}
// The first call measures and the second fills. The length is passed explicitly, so no terminator
// is counted. Empty text makes both calls return 0 and gives an empty string.
std::string Utf8(const std::wstring& text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}
// Unset, empty and too long all come back as an empty string. On success the call returns the
// length without the terminator, at most 511 here; for a longer value it returns the size needed,
// 512 or more, and leaves nothing usable in the buffer.
std::wstring Env(const wchar_t* name)
{
    wchar_t buffer[512];
    const DWORD n = GetEnvironmentVariableW(name, buffer, 512);
    return n && n < 512 ? std::wstring(buffer, n) : std::wstring();
}

// --- the design, in design pixels ---
enum Bevel { None, Lowered, Raised };
// One panel of the form. LayOut takes only the height and the order from Stored and works out
// Place from the room there is. Text is the caption as painted, and it is also what WM_GETTEXT and
// the accessible object report.
struct Panel {
    const wchar_t* Name;
    int Parent;              // index into Panels, -1 for the form
    RECT Stored;
    bool Top;                // alTop, else alClient
    Bevel Outer, Inner;
    std::wstring Text;
    // The name given to assistive software, which tells what the row is, where Text tells what it
    // now reads.
    const wchar_t* Accessible;
    // True for the rows that a press shifts; these alone get a description of how far they have
    // moved.
    bool Moving;
    HWND Window = nullptr;
    RECT Place{};            // in design pixels, relative to the parent
};
// Used by index, and the index is not the number in the name: 0 holds the four rows, 2 and 4 are
// the rows that shift, 5 holds the buttons. A parent must stand before its children, as wWinMain
// creates the windows in this order and needs the parent's handle. RowAccessible keeps pointers to
// the elements, so the vector must not grow or be reordered once windows exist.
std::vector<Panel> Panels = {
    {L"Panel1", -1, {0, 0, 400, 97}, true, Raised, None, L"Panel1", L"\x97f3\x540d\x306e\x8868", false},
    {L"Panel2", 0, {1, 1, 399, 25}, true, Lowered, None, L"Panel2", L"\x5909\x8abf\x524d\xff08\x30b7\x30e3\x30fc\x30d7\xff09", false},
    {L"Panel3", 0, {1, 49, 399, 73}, true, Lowered, None, L"Panel3", L"\x5909\x8abf\x5f8c\xff08\x30b7\x30e3\x30fc\x30d7\xff09", true},
    {L"Panel5", 0, {1, 25, 399, 49}, true, Lowered, None, L"Panel5", L"\x5909\x8abf\x524d\xff08\x30d5\x30e9\x30c3\x30c8\xff09", false},
    {L"Panel6", 0, {1, 73, 399, 96}, false, Lowered, None, L"Panel6", L"\x5909\x8abf\x5f8c\xff08\x30d5\x30e9\x30c3\x30c8\xff09", true},
    {L"Panel4", -1, {0, 97, 400, 128}, false, Raised, Lowered, L"", L"\x30dc\x30bf\x30f3", false},
};
struct Button {
    int Id;
    const wchar_t* Text;
    RECT Stored;             // relative to Panel4
    HWND Window = nullptr;
};
// The order is the one the arrows and Tab walk, and the first button takes the focus when the form
// is activated with none remembered.
std::vector<Button> Buttons = {{IdShift, L"\x5909\x8abf", {240, 3, 315, 28}}, {IdExit, L"\x7d42\x4e86", {320, 3, 395, 28}}};

HINSTANCE Instance;
HWND Form = nullptr, AppWindow = nullptr;
HFONT Font = nullptr;
// The height of the chosen font, measured in wWinMain; PaintPanel centres captions by it.
int LineHeight = 16;  // device pixels
// Every conversion through Px depends on this, so it must be set before the font is made or
// anything is laid out.
UINT Dpi = 96;
// ShownOnce lets CentreOnce act a single time; Terminated stops the message loop.
bool ShownOnce = false, Terminated = false;
// The window that had the focus when the form was last deactivated, given it back on activation.
HWND SavedFocus = nullptr;
std::wstring Title;
bool Classic = false, Throw = false;

// MulDiv rounds to the nearest whole pixel: at 144 dpi a design length of 25 is 37.5 and becomes
// 38.
int Px(int design) { return MulDiv(design, int(Dpi), 96); }
// Scales the edges and not the sizes, so that neighbours sharing a design edge share a device edge
// too. At 120 dpi the rows 1 to 25 and 25 to 49 become 1 to 31 and 31 to 61, with no gap between
// them.
RECT Px(const RECT& r) { return {Px(r.left), Px(r.top), Px(r.right), Px(r.bottom)}; }

// --- the application title: the file name, cut at the first full stop, lower case after the first character ---
std::wstring TitleOfExecutable()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, n);
    // Where no separator is found, npos + 1 wraps to 0 and the whole text is kept.
    name = name.substr(name.find_last_of(L"\\/") + 1);
    // A name without a full stop is kept whole, as substr takes npos for "to the end".
    // HENCHOU.v2.exe gives HENCHOU, and the lines below make that Henchou.
    name = name.substr(0, name.find(L'.'));
    if (name.size() > 1)
        CharLowerBuffW(name.data() + 1, DWORD(name.size() - 1));
    return name;
}

// --- the font: the face asked for, checked by what GDI really chose ---
struct FaceCheck {
    // The face GDI selected, which can differ from the one asked for, since CreateFontW puts a
    // substitute in place of a missing face without failing.
    std::wstring Used;
    bool Fixed = false, Glyphs = false;
};
// Selects the font into a screen device context and asks GDI about the result: the real face name,
// whether the pitch is fixed, and whether the characters the form shows have glyphs. The font
// still belongs to the caller.
FaceCheck Check(HFONT font)
{
    FaceCheck c;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // The size needed comes back as 0 for a font that has no outline metrics, such as a bitmap
    // font; the buffer is then empty and the name comes from GetTextFaceW.
    std::vector<char> buffer(GetOutlineTextMetricsW(dc, 0, nullptr));
    if (!buffer.empty()) {
        auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        GetOutlineTextMetricsW(dc, UINT(buffer.size()), otm);
        // otmpFaceName is typed as a pointer but holds an offset from the start of the structure,
        // so it is added to the buffer's address.
        c.Used = reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<std::uintptr_t>(otm->otmpFaceName));
    } else {
        wchar_t face[LF_FACESIZE];
        GetTextFaceW(dc, LF_FACESIZE, face);
        c.Used = face;
    }
    SIZE narrow, wide;
    GetTextExtentPoint32W(dc, L"i", 1, &narrow);
    GetTextExtentPoint32W(dc, L"W", 1, &wide);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    // TMPF_FIXED_PITCH set means a variable pitch.
    c.Fixed = !(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) && narrow.cx == wide.cx;
    // The letters of the note names, both signs, the space and the four characters of the button
    // captions: 14 characters, well within the 32 glyph slots.
    const wchar_t needed[] = L"CDEFGAB#b \x5909\x8abf\x7d42\x4e86";
    WORD glyphs[32];
    const int count = int(wcslen(needed));
    c.Glyphs = GetGlyphIndicesW(dc, needed, count, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == DWORD(count);
    // A missing character is marked 0xffff. Index 0 is by convention the font's "missing" glyph,
    // so it counts as missing too, except for the space, which draws nothing anyway. The loop
    // stops at the first gap.
    for (int i = 0; i < count && c.Glyphs; ++i)
        c.Glyphs = glyphs[i] != 0xffff && (needed[i] == L' ' || glyphs[i] != 0);
    // The old font goes back in before the context is released; a font still selected could not be
    // deleted by the caller.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return c;
}
// The negative height asks for the character height without internal leading: -16 at 96 dpi, -24
// at 144. Pitch, family and charset are wishes to the font mapper, which is why ChooseFont tests
// the result with Check.
HFONT MakeFont(const wchar_t* face, BYTE charset)
{
    return CreateFontW(-Px(16), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face);
}
int CALLBACK CollectFixed(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM to)
{
    auto* faces = reinterpret_cast<std::vector<std::wstring>*>(to);
    // The low two bits of the pitch byte hold the pitch. Names that begin with @ are the variants
    // for vertical writing and are left out, as are fonts that are not TrueType.
    if ((lf->lfPitchAndFamily & 3) == FIXED_PITCH && lf->lfFaceName[0] != L'@' && (type & TRUETYPE_FONTTYPE))
        faces->push_back(lf->lfFaceName);
    // Any value but 0 keeps the enumeration going.
    return 1;
}
// Tries the wanted face, then the installed fixed-pitch faces, and returns the first that passes.
// The caller gets a font it owns; each rejected one is deleted on the way.
HFONT ChooseFont()
{
    const std::wstring asked = Env(L"PROBE_FACE").empty() ? FaceWanted : Env(L"PROBE_FACE");
    HFONT font = MakeFont(asked.c_str(), SHIFTJIS_CHARSET);
    FaceCheck c = Check(font);
    Note("face asked=%s used=%s fixed=%d glyphs=%d", Utf8(asked).c_str(), Utf8(c.Used).c_str(), c.Fixed, c.Glyphs);
    if (c.Fixed && c.Glyphs)
        return font;
    DeleteObject(font);
    // Two rounds: first the faces that offer the Japanese character set, then those of any
    // character set.
    for (BYTE charset : {BYTE(SHIFTJIS_CHARSET), BYTE(DEFAULT_CHARSET)}) {
        std::vector<std::wstring> faces;
        LOGFONTW lf{};
        lf.lfCharSet = charset;
        HDC dc = GetDC(nullptr);
        EnumFontFamiliesExW(dc, &lf, CollectFixed, reinterpret_cast<LPARAM>(&faces), 0);
        ReleaseDC(nullptr, dc);
        for (const std::wstring& face : faces) {
            font = MakeFont(face.c_str(), charset);
            c = Check(font);
            Note("fallback charset=%d face=%s used=%s fixed=%d glyphs=%d", charset, Utf8(face).c_str(),
                 Utf8(c.Used).c_str(), c.Fixed, c.Glyphs);
            // In the second round a fixed pitch is enough, even with glyphs missing: the rows
            // stand under one another cell by cell, and the columns would not line up in a
            // variable pitch.
            if (c.Fixed && (c.Glyphs || charset == DEFAULT_CHARSET))
                return font;
            DeleteObject(font);
        }
    }
    // Nothing passed, so the form takes whatever GDI substitutes for the face first asked for.
    return MakeFont(asked.c_str(), SHIFTJIS_CHARSET);
}

// --- layout: alTop stack in order of Top (later one below on a tie), alClient takes the rest ---
void LayOut(int parent, RECT area)
{
    // Works in design pixels relative to the parent. With a form of 400 by 128, Panel1 takes 0 to
    // 97 and Panel4 the rest, 97 to 128. Inside Panel1's one ring the area is 1 to 96: three rows
    // of 24 end at 73, and Panel6 gets 73 to 96.
    std::vector<int> tops;
    for (int i = 0; i < int(Panels.size()); ++i)
        if (Panels[i].Parent == parent && Panels[i].Top)
            tops.push_back(i);
    std::stable_sort(tops.begin(), tops.end(), [](int a, int b) { return Panels[a].Stored.top < Panels[b].Stored.top; });
    for (int i : tops) {
        // Cut to the height still free, so that on a low form the lower panels shrink and do not
        // run past the parent's edge.
        const int h = std::min(int(Panels[i].Stored.bottom - Panels[i].Stored.top), int(area.bottom - area.top));
        Panels[i].Place = {area.left, area.top, area.right, area.top + h};
        area.top += h;
    }
    for (int i = 0; i < int(Panels.size()); ++i)
        if (Panels[i].Parent == parent && !Panels[i].Top)
            Panels[i].Place = area;
    // Children are placed after all their siblings have their share, since each one's own area
    // depends on its final Place.
    for (int i = 0; i < int(Panels.size()); ++i) {
        if (Panels[i].Parent != parent)
            continue;
        const RECT r = Px(Panels[i].Place);
        MoveWindow(Panels[i].Window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        // One design pixel for each bevel that is drawn: 1 for Panel1, 2 for Panel4 with its
        // raised and lowered rings.
        const int ring = (Panels[i].Outer != None) + (Panels[i].Inner != None);
        const RECT& p = Panels[i].Place;
        // Coordinates start again at the panel's own corner, so the area begins at the ring's
        // width and not at Place's left and top.
        LayOut(i, {ring, ring, p.right - p.left - ring, p.bottom - p.top - ring});
    }
}
void LayOutForm()
{
    RECT client;
    GetClientRect(Form, &client);
    // The client area back in design pixels.
    LayOut(-1, {0, 0, MulDiv(client.right, 96, int(Dpi)), MulDiv(client.bottom, 96, int(Dpi))});
    // Unlike the panels, the buttons keep their stored place and size, whatever room Panel4 has
    // been given.
    for (Button& b : Buttons) {
        const RECT r = Px(b.Stored);
        MoveWindow(b.Window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

// --- a panel paints its bevels, fills inside them, centres its caption in the band ---
void Ring(HDC dc, RECT& r, Bevel cut)
{
    if (cut == None)
        return;
    // The ring grows with the density: one pixel at 96 dpi, two at 144.
    const int w = Px(1);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT), dark = GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH topLeft = cut == Raised ? light : dark, bottomRight = cut == Raised ? dark : light;
    RECT top{r.left, r.top, r.right, r.top + w}, left{r.left, r.top, r.left + w, r.bottom};
    RECT bottom{r.left, r.bottom - w, r.right, r.bottom}, right{r.right - w, r.top, r.right, r.bottom};
    // Bottom and right come first, so that the top and left strips cover them in the two corners
    // where they meet.
    FillRect(dc, &bottom, bottomRight);
    FillRect(dc, &right, bottomRight);
    FillRect(dc, &top, topLeft);
    FillRect(dc, &left, topLeft);
    // Shrinks the caller's rectangle, so the next ring or the fill starts inside this one.
    InflateRect(&r, -w, -w);
}
// Null for a window not in the list. That includes a panel still being created: its first messages
// arrive before CreateWindowExW has returned the handle to store.
Panel* PanelOf(HWND hwnd)
{
    for (Panel& p : Panels)
        if (p.Window == hwnd)
            return &p;
    return nullptr;
}
// The rings and the fill together cover the whole client area, which is why PanelProc can refuse
// to erase the background and the panel does not flicker.
void PaintPanel(HWND hwnd, HDC dc)
{
    Panel* p = PanelOf(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    Ring(dc, r, p->Outer);
    Ring(dc, r, p->Inner);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, Font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, p->Text.c_str(), int(p->Text.size()), &extent);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // A caption wider than the band gets an x left of it; the clipping to r then keeps it off the
    // bevels.
    const int x = (r.left + r.right - extent.cx) / 2, y = (r.top + r.bottom - LineHeight) / 2;
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &r, p->Text.c_str(), UINT(p->Text.size()), nullptr);
    SelectObject(dc, old);
}

// --- Active Accessibility: a row is static text named for what it is, its caption is its value ---
std::wstring Transposition(const std::wstring& row)
{
    // How far the row stands above its start text: the cell that now reads "C  " counts back.
    for (int k = 0; k < 12; ++k)
        if (row.compare(std::size_t(k) * 3, 3, L"C  ") == 0)
            return k == 0 ? L"\x5909\x8abf\x306a\x3057" : L"\x534a\x97f3" + std::to_wstring((12 - k) % 12) + L"\x500b\x4e0a\x306b\x5909\x8abf";
    // Reached when no cell reads "C  ". Otherwise, after one press the row starts with C# and "C
    // " stands in cell 11, so (12 - 11) % 12 gives 1 semitone up; after twelve presses it is back
    // in cell 0, which reads as not transposed. The row must hold all twelve cells, as compare
    // throws for a start past the end.
    return L"";
}
// Wraps the standard accessible object of a window: what the form knows better (names, values,
// descriptions, roles, children) is answered here, and the rest is handed on. The panel is null
// for the form itself, which then differs from the standard object just in its children. It takes
// over the caller's reference to the standard object and gives it up in the destructor.
class RowAccessible : public IAccessible {
public:
    RowAccessible(HWND window, Panel* panel, IAccessible* standard) : FPanel(panel), FStandard(standard), FWindow(window) {}
    virtual ~RowAccessible() { FStandard->Release(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            // Each pointer handed out carries a reference of its own, which the receiver releases.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // A plain count, not an interlocked one: it relies on the calls arriving on one thread, as in
    // the single-threaded apartment that CoInitialize sets up.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FCount; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Kept in a local, because FCount is gone once the object has deleted itself.
        const ULONG n = --FCount;
        if (!n)
            delete this;
        return n;
    }
    // No type information and no calls by name: a client has to use the IAccessible methods
    // directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { *n = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override { return FStandard->get_accParent(out); }
    // The child windows, top to bottom as they stand; each is its own accessible object.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override
    {
        *n = long(Children().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        *out = nullptr;
        const std::vector<HWND> children = Children();
        // Child numbers start at 1, so 1 is children[0], and 0 (CHILDID_SELF) is refused. The list
        // is made afresh in each call, so a number from an earlier count is checked against the
        // windows there are now.
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > long(children.size()))
            return E_INVALIDARG;
        return AccessibleObjectFromWindow(children[std::size_t(child.lVal - 1)], OBJID_CLIENT, __uuidof(IDispatch),
                                          reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override
    {
        // The same test opens the other getters: only the panel itself is answered here, and the
        // form or another child id goes to the standard object.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || !FPanel)
            return FStandard->get_accName(child, out);
        *out = SysAllocString(FPanel->Accessible);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override
    {
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || !FPanel)
            return FStandard->get_accValue(child, out);
        // Rows are the children of panel 0. Panel1 and Panel4 are mere containers and report that
        // they have no value.
        if (FPanel->Parent != 0) {
            *out = nullptr;
            return S_FALSE;
        }
        *out = SysAllocStringLen(FPanel->Text.data(), UINT(FPanel->Text.size()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override
    {
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || !FPanel || !FPanel->Moving)
            return FStandard->get_accDescription(child, out);
        *out = SysAllocString(Transposition(FPanel->Text).c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override
    {
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || !FPanel)
            return FStandard->get_accRole(child, out);
        out->vt = VT_I4;
        // A row reads as static text, a container as a grouping of what it holds.
        out->lVal = FPanel->Parent == 0 ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_GROUPING;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override
    {
        const HRESULT hr = FStandard->get_accState(child, out);
        // Changes the standard answer and does not replace it, so that states such as invisible or
        // offscreen stay. A panel takes no input, so it is shown as read-only and not focusable.
        if (SUCCEEDED(hr) && FPanel && out->vt == VT_I4 && child.vt == VT_I4 && child.lVal == CHILDID_SELF)
            out->lVal = (out->lVal & ~STATE_SYSTEM_FOCUSABLE) | STATE_SYSTEM_READONLY;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* o) override { return FStandard->get_accHelp(c, o); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, long* t) override { return FStandard->get_accHelpTopic(f, c, t); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* o) override { return FStandard->get_accKeyboardShortcut(c, o); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* o) override { return FStandard->get_accFocus(o); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* o) override { return FStandard->get_accSelection(o); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* o) override { return FStandard->get_accDefaultAction(c, o); }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override { return FStandard->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override { return FStandard->accLocation(x, y, w, h, c); }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* o) override { return FStandard->accNavigate(d, s, o); }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* o) override { return FStandard->accHitTest(x, y, o); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return FStandard->accDoDefaultAction(c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    std::vector<HWND> Children() const
    {
        std::vector<HWND> children;
        for (HWND c = GetWindow(FWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            children.push_back(c);
        // The windows come in stacking order, which need not be the order on screen: Panel5 is
        // created after Panel3 but stands above it. The two buttons share a top, and there the
        // left edge decides.
        std::stable_sort(children.begin(), children.end(), [](HWND a, HWND b) {
            RECT ra, rb;
            GetWindowRect(a, &ra);
            GetWindowRect(b, &rb);
            return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
        });
        return children;
    }
    Panel* FPanel;
    IAccessible* FStandard;
    HWND FWindow;
    // Starts with the creator's reference, which AccessibleObject releases.
    ULONG FCount = 1;
};

// --- the one close path, and the end of the loop ---
void Terminate()
{
    // The flag is needed beside the quit message: WM_QUIT is delivered only once the queue has no
    // other posted messages, while the flag ends the loop at its next turn.
    Terminated = true;
    PostQuitMessage(0);
}
void CloseForm(const char* how)
{
    Note("close via %s", how);
    Terminate(); // the main form's closing terminates the application; the window stays until the loop returns
}
void ShowError(const std::wstring& text)
{
    MessageBoxW(Form, text.c_str(), Title.c_str(), MB_ICONSTOP | MB_OK);
}

void SetCaption(Panel& p, const std::wstring& text)
{
    // An unchanged caption causes neither a repaint nor an event.
    if (p.Text == text)
        return;
    // Stored before the events go out, since a listener may ask for the value at once and
    // get_accValue reads it from here.
    p.Text = text;
    InvalidateRect(p.Window, nullptr, TRUE);
    // Two events, because both the value and the description are worked out from Text.
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, p.Window, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, p.Window, OBJID_CLIENT, CHILDID_SELF);
}
// Moves the row one cell to the left, the first cell going to the end: the doubled row has 72
// characters, and 36 are taken from the fourth on. "C  C# D  ..." becomes "C# D  ... B  C  ", and
// twelve shifts bring the row back to its start.
std::wstring Shift(const std::wstring& row)
{
    const std::wstring joined = row + row;
    // A row of no or one character gives an empty row; substr would throw where the start lies
    // past the end.
    return joined.size() < 4 ? std::wstring() : joined.substr(3, 36);
}
void Press(int id)
{
    Note("press %d", id);
    // Caught here because Press runs inside a window procedure or the message loop, and an
    // exception must not travel through the Windows code that called the procedure.
    try {
        if (id == IdShift) {
            // Both rows move before the throw below, so with PROBE_THROW=1 the error box appears
            // over rows that have already shifted.
            SetCaption(Panels[2], Shift(Panels[2].Text));
            SetCaption(Panels[4], Shift(Panels[4].Text));
            if (Throw)
                throw std::runtime_error("\xe6\x8a\xbc\xe3\x81\x9b\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"); // 押せません
        } else if (id == IdExit) {
            CloseForm("button");
        }
    } catch (const std::exception& e) {
        // With -1 as the length the count includes the terminator, which pop_back then takes off
        // again.
        std::wstring text(std::size_t(MultiByteToWideChar(CP_UTF8, 0, e.what(), -1, nullptr, 0)), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, e.what(), -1, text.data(), int(text.size()));
        text.pop_back();
        ShowError(text);
    }
}

// --- the focused button is drawn as the default push button ---
void MarkDefault(HWND focused)
{
    // Runs on BN_SETFOCUS, which the buttons send because they are created with BS_NOTIFY.
    Note("focus on %d", int(GetDlgCtrlID(focused)));
    for (Button& b : Buttons)
        SendMessageW(b.Window, BM_SETSTYLE, b.Window == focused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}
int ButtonIndex(HWND hwnd)
{
    for (int i = 0; i < int(Buttons.size()); ++i)
        if (Buttons[i].Window == hwnd)
            return i;
    // Tells Keyboard that the message is for some other window, and it then leaves the key alone.
    return -1;
}

// Keys the form handles before the dialog manager sees them: the arrows and Tab walk the buttons with wrap, Enter
// presses only without Shift, Ctrl or Alt, Escape does nothing. Space is the button's own.
bool Keyboard(const MSG& msg)
{
    // Alt combinations come as WM_SYSKEYDOWN and so pass on to the system, Alt+F4 among them.
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR)
        return false;
    const int at = ButtonIndex(msg.hwnd);
    if (at < 0)
        return false;
    if (msg.message == WM_CHAR)
        return msg.wParam == L'\r' || msg.wParam == 27 || msg.wParam == L'\t';
    const int n = int(Buttons.size());
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Adding n first keeps the remainder from being negative: with two buttons, going back from 0
    // gives (-1 + 2) % 2 = 1, and going on from 1 gives 4 % 2 = 0.
    auto focus = [&](int i) { SetFocus(Buttons[std::size_t((i + n) % n)].Window); };
    switch (msg.wParam) {
    case VK_TAB: focus(shift ? at - 1 : at + 1); return true;
    case VK_RIGHT: case VK_DOWN: focus(at + 1); return true;
    case VK_LEFT: case VK_UP: focus(at - 1); return true;
    case VK_RETURN:
        // A negative key state means the key is down. A held Enter repeats its WM_KEYDOWN and so
        // presses again.
        if (!shift && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0)
            Press(Buttons[std::size_t(at)].Id);
        // Taken even when nothing was pressed; otherwise the dialog manager would act on Enter
        // itself.
        return true;
    // Left to IsDialogMessageW, Escape would become an IDCANCEL command.
    case VK_ESCAPE: return true;
    default: return false;
    }
}

// Answers WM_GETOBJECT. p is null for the form. A result of 0 tells the caller that there is no
// object of the window's own.
LRESULT AccessibleObject(HWND hwnd, WPARAM wParam, Panel* p)
{
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return 0;
    auto* object = new RowAccessible(hwnd, p, standard);
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, object);
    // Drops the creator's reference; LresultFromObject has taken what it needs, and the object
    // lives on for as long as the client holds it.
    object->Release();
    return result;
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintPanel(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // SetCaption changes Panel::Text and not the window's own text, so the length and the text are
    // answered from there.
    case WM_GETTEXTLENGTH: if (Panel* p = PanelOf(hwnd)) return LRESULT(p->Text.size()); break;
    case WM_GETTEXT:
        if (Panel* p = PanelOf(hwnd)) {
            // wParam is the buffer's size with the terminator: a size of 10 gets at most 9
            // characters and a zero. A size of 0 writes nothing and returns 0.
            const std::size_t n = std::min(p->Text.size(), std::size_t(wParam ? wParam - 1 : 0));
            if (wParam) {
                wmemcpy(reinterpret_cast<wchar_t*>(lParam), p->Text.data(), n);
                reinterpret_cast<wchar_t*>(lParam)[n] = 0;
            }
            return LRESULT(n);
        }
        break;
    case WM_GETOBJECT:
        // The object id is a negative 32-bit number, so only the low half of lParam is compared;
        // on 64-bit Windows the upper half may differ.
        if (LONG(lParam) == OBJID_CLIENT)
            if (Panel* p = PanelOf(hwnd))
                return AccessibleObject(hwnd, wParam, p);
        break;
    case WM_COMMAND:
        // The buttons' notifications reach their parent panel: the form's business.
        if (HIWORD(wParam) == BN_CLICKED)
            Press(LOWORD(wParam));
        else if (HIWORD(wParam) == BN_SETFOCUS)
            MarkDefault(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void CentreOnce()
{
    // Only the first showing is centred; after that the form stays where the user has put it.
    if (ShownOnce)
        return;
    ShownOnce = true;
    RECT outer;
    GetWindowRect(Form, &outer);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // On a 1920 by 1080 screen a window of 406 by 157 goes to 757, 461. A window larger than the
    // screen starts at 0, so that its title bar stays within reach.
    const int x = std::max(0, (sw - w) / 2), y = std::max(0, (sh - h) / 2);
    SetWindowPos(Form, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Note("screen %dx%d outer %dx%d at %d,%d", sw, sh, w, h, x, y);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_SIZE:
        // Sizes also arrive while the form is being created, before there are panels, and when it
        // is minimised, where the client area is empty and the layout would collapse.
        if (wParam != SIZE_MINIMIZED && Panels[0].Window)
            LayOutForm();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            SavedFocus = GetFocus();
        } else {
            // The remembered window may have gone since, so it must still be inside the form.
            // IsChild also accepts the buttons, which are children of a panel.
            HWND to = SavedFocus && IsChild(hwnd, SavedFocus) ? SavedFocus : Buttons[0].Window;
            SetFocus(to);
        }
        // Not passed on, as the default handling would give the focus to the form itself.
        return 0;
    case WM_GETOBJECT:
        if (LONG(lParam) == OBJID_CLIENT)
            return AccessibleObject(hwnd, wParam, nullptr);
        break;
    case WM_CLOSE:
        CloseForm("WM_CLOSE");
        // The default handling would destroy the window at once; here wWinMain destroys it after
        // the loop.
        return 0;
    case WM_QUERYENDSESSION:
        Note("WM_QUERYENDSESSION");
        return TRUE;
    case WM_ENDSESSION:
        Note("WM_ENDSESSION %d", int(wParam));
        // wParam is 0 when the session goes on after all, and then the program does too.
        if (wParam)
            Terminate();
        return 0;
    case WM_DPICHANGED: {
        // Set before the window is resized: SetWindowPos sends WM_SIZE, and the layout it starts
        // already needs the new density.
        Dpi = HIWORD(wParam);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SYSCOMMAND:
        Note("form WM_SYSCOMMAND %#x", unsigned(wParam & 0xfff0));
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The application's window: with the classic entry it owns the task-bar button, titled with the application title.
LRESULT CALLBACK AppProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        Note("app WM_SYSCOMMAND %#x", unsigned(wParam & 0xfff0));
        // The system uses the low four bits of the command for itself, so they are masked off
        // before comparing.
        switch (wParam & 0xfff0) {
        case SC_MINIMIZE:
            // The form is hidden by hand, and SC_RESTORE shows it again, once the application
            // window is back.
            ShowWindow(Form, SW_HIDE);
            DefWindowProcW(hwnd, message, wParam, lParam);
            return 0;
        case SC_RESTORE:
            DefWindowProcW(hwnd, message, wParam, lParam);
            // Takes effect when the program was started minimised and the form has not been placed
            // before.
            CentreOnce();
            ShowWindow(Form, SW_SHOW);
            SetForegroundWindow(Form);
            return 0;
        case SC_CLOSE:
            CloseForm("task bar");
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The application window has no area of its own, so activation goes on to the form, unless
        // that is hidden, as it is while minimised.
        if (LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(Form))
            SetActiveWindow(Form);
        return 0;
    case WM_CLOSE:
        CloseForm("app WM_CLOSE");
        return 0;
    case WM_QUERYENDSESSION:
        Note("app WM_QUERYENDSESSION");
        return TRUE;
    case WM_ENDSESSION:
        Note("app WM_ENDSESSION %d", int(wParam));
        if (wParam)
            Terminate();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    Instance = instance;
    if (!Env(L"PROBE_LOG").empty())
        Log = _wfopen(Env(L"PROBE_LOG").c_str(), L"w");
    Classic = Env(L"PROBE_TASKBAR") == L"classic";
    Throw = Env(L"PROBE_THROW") == L"1";
    Title = TitleOfExecutable();
    CoInitialize(nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // wShowWindow holds a value only when the flag says so; otherwise the form is shown normally.
    const int show = startup.dwFlags & STARTF_USESHOWWINDOW ? startup.wShowWindow : SW_SHOWNORMAL;
    Note("title=%s startup show=%d awareness=%p", Utf8(Title).c_str(), show,
         static_cast<void*>(GetThreadDpiAwarenessContext()));

    HICON icon = LoadIconW(instance, L"MAINICON");
    WNDCLASSEXW app{};
    app.cbSize = sizeof app;
    app.lpfnWndProc = AppProc;
    app.hInstance = instance;
    app.hIcon = icon;
    app.lpszClassName = L"HenchouApplication";
    RegisterClassExW(&app);
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = L"HenchouForm"; // no icon: a dialog frame shows none
    RegisterClassExW(&form);
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.lpszClassName = L"HenchouPanel";
    RegisterClassExW(&panel);

    if (Classic)
        AppWindow = CreateWindowExW(0, L"HenchouApplication", Title.c_str(),
                                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                                    GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                    nullptr, nullptr, instance, nullptr);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // WS_EX_CONTROLPARENT lets the dialog manager look for controls inside the panels.
    // WS_EX_APPWINDOW gives the form a task-bar button of its own, left out when the application
    // window has it.
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | (Classic ? 0 : WS_EX_APPWINDOW);
    Form = CreateWindowExW(exStyle, L"HenchouForm", Caption, style, 265, 102, 100, 100, AppWindow, nullptr,
                           instance, nullptr);
    // The density is known only once the window exists, so the form is created with a provisional
    // size and gets its real one below.
    Dpi = GetDpiForWindow(Form);
    // Starts from the client area, 400 by 128 design pixels (600 by 192 at 144 dpi), and adds the
    // frame and title for that density.
    RECT outer{0, 0, Px(400), Px(128)};
    AdjustWindowRectExForDpi(&outer, style, FALSE, exStyle, Dpi);
    SetWindowPos(Form, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The system menu of a dialog frame: move and close.
    HMENU menu = GetSystemMenu(Form, FALSE);
    DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);

    // After Dpi is set, since the font's height is scaled by it, and before the buttons are
    // created, since they are handed the font.
    Font = ChooseFont();
    {
        HDC dc = GetDC(Form);
        HGDIOBJ old = SelectObject(dc, Font);
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        LineHeight = tm.tmHeight;
        SIZE zero;
        GetTextExtentPoint32W(dc, L"0", 1, &zero);
        Note("dpi=%u line=%d zero=%ldx%ld ave=%ld", Dpi, LineHeight, zero.cx, zero.cy, tm.tmAveCharWidth);
        SelectObject(dc, old);
        ReleaseDC(Form, dc);
    }
    for (Panel& p : Panels) {
        HWND parent = p.Parent < 0 ? Form : Panels[std::size_t(p.Parent)].Window;
        p.Window = CreateWindowExW(WS_EX_CONTROLPARENT, L"HenchouPanel", p.Text.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 10, 10, parent,
                                   nullptr, instance, nullptr);
    }
    for (Button& b : Buttons) {
        // The control id travels in the menu argument, as for any child window, and comes back in
        // WM_COMMAND for Press.
        b.Window = CreateWindowExW(0, L"BUTTON", b.Text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY,
                                   0, 0, 10, 10, Panels[5].Window, reinterpret_cast<HMENU>(INT_PTR(b.Id)), instance,
                                   nullptr);
        SendMessageW(b.Window, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    }
    // FormCreate
    SetCaption(Panels[1], Sharps);
    SetCaption(Panels[2], Sharps);
    SetCaption(Panels[3], Flats);
    SetCaption(Panels[4], Flats);
    SetCaption(Panels[5], L"");
    // The children were created with a size of 10 by 10, after the form had its final size, so no
    // WM_SIZE has laid them out yet.
    LayOutForm();
    {
        RECT c, w;
        GetClientRect(Form, &c);
        GetWindowRect(Form, &w);
        Note("client %ldx%ld outer %ldx%ld", c.right, c.bottom, w.right - w.left, w.bottom - w.top);
    }

    // The start-up show request.
    if (show == SW_SHOWMINNOACTIVE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE) {
        CentreOnce(); // the place it takes when first restored
        if (Classic)
            ShowWindow(AppWindow, SW_SHOWMINNOACTIVE);
        else
            ShowWindow(Form, SW_SHOWMINNOACTIVE);
    } else if (show == SW_SHOWMAXIMIZED) {
        if (Classic)
            SetWindowPos(AppWindow, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ShowWindow(Form, SW_SHOWMAXIMIZED);
    } else {
        if (Classic)
            SetWindowPos(AppWindow, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Placed while still hidden, so that the form does not appear in one spot and jump to
        // another.
        CentreOnce();
        ShowWindow(Form, SW_SHOWNORMAL);
    }
    Note("shown");

    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; either ends the loop.
    while (!Terminated && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Before IsDialogMessageW, which has its own meaning for Tab, the arrows, Enter and Escape
        // and would act on them first.
        if (Keyboard(msg))
            continue;
        if (IsDialogMessageW(Form, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Note("loop returned");
    // The form goes before the application window that owns it, as destroying an owner destroys
    // its owned windows too.
    DestroyWindow(Form);
    if (AppWindow)
        DestroyWindow(AppWindow);
    CoUninitialize();
    if (Log)
        fclose(Log);
    return 0;
}
