// SPDX-License-Identifier: MIT
// Choosing the face: by what GDI really selects, since the mapper answers any name with some face.
#include "Win32.h"

#include "Font.h"

#include <cstdlib>
#include <vector>

namespace {
BYTE CharsetOf(TFontCharset charset)
{
    switch (charset) {
    case DesignShiftJis:
        return SHIFTJIS_CHARSET;
    }
    return DEFAULT_CHARSET;
}

HFONT Make(const TFontDesign& design, int designPixelsPerInch, UINT dpi, const std::wstring& face, BYTE charset)
{
    // A negative height is the character height without internal leading, as GDI takes it.
    const int height = -MulDiv(std::abs(design.Height), static_cast<int>(dpi), designPixelsPerInch);
    const BYTE pitch = design.Pitch == fpFixed ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH;
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, pitch, face.c_str());
}

struct TSelected {
    bool Fixed = false;
    bool Glyphs = false;
    int LineHeight = 0;
};

// What GDI selects for the font (the face the mapper gives, whatever name was asked): whether every single-byte
// character has one width, and whether it has glyphs for what the window draws (the notes and the Japanese
// captions).
TSelected Inspect(HFONT font)
{
    TSelected s;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    s.LineHeight = tm.tmHeight;
    SIZE narrow{}, wide{};
    GetTextExtentPoint32W(dc, L"i", 1, &narrow);
    GetTextExtentPoint32W(dc, L"W", 1, &wide);
    // TMPF_FIXED_PITCH set means a variable pitch.
    s.Fixed = !(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) && narrow.cx == wide.cx;
    static const wchar_t needed[] = L"ABCDEFG#b0\x5909\x8abf\x7d42\x4e86"; // and 変調, 終了
    constexpr int count = static_cast<int>(std::size(needed) - 1);
    WORD glyphs[count] = {};
    s.Glyphs = GetGlyphIndicesW(dc, needed, count, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == DWORD(count);
    for (int i = 0; i < count && s.Glyphs; ++i)
        s.Glyphs = glyphs[i] != 0xffff && glyphs[i] != 0;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return s;
}

int CALLBACK CollectFixed(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM to)
{
    auto& faces = *reinterpret_cast<std::vector<std::wstring>*>(to);
    // Outline faces only, and not the vertical ("@") variants of Japanese faces.
    if ((font->lfPitchAndFamily & 3) == FIXED_PITCH && (type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != L'@')
        faces.emplace_back(font->lfFaceName);
    return 1;
}

std::vector<std::wstring> FixedFaces(BYTE charset)
{
    std::vector<std::wstring> faces;
    LOGFONTW wanted{};
    wanted.lfCharSet = charset;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, CollectFixed, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, dc);
    return faces;
}
} // namespace

TWinFont CreateDesignFont(const TFontDesign& design, int designPixelsPerInch, UINT dpi)
{
    const BYTE charset = CharsetOf(design.Charset);
    const bool fixed = design.Pitch == fpFixed;
    const auto take = [](HFONT font, const TSelected& s) { return TWinFont{font, s.LineHeight}; };

    HFONT font = Make(design, designPixelsPerInch, dpi, Wide(design.Name), charset);
    TSelected s = Inspect(font);
    if ((s.Fixed || !fixed) && s.Glyphs)
        return take(font, s);
    DeleteObject(font);
    // A fixed-pitch face with the glyphs, of the design's character set first, then of any.
    for (const BYTE set : {charset, BYTE(DEFAULT_CHARSET)}) {
        for (const std::wstring& face : FixedFaces(set)) {
            font = Make(design, designPixelsPerInch, dpi, face, set);
            s = Inspect(font);
            if (s.Fixed && s.Glyphs)
                return take(font, s);
            DeleteObject(font);
        }
    }
    // No face has every glyph: any fixed-pitch face, so that the chart's columns still stand.
    for (const std::wstring& face : FixedFaces(DEFAULT_CHARSET)) {
        font = Make(design, designPixelsPerInch, dpi, face, DEFAULT_CHARSET);
        s = Inspect(font);
        if (s.Fixed)
            return take(font, s);
        DeleteObject(font);
    }
    font = Make(design, designPixelsPerInch, dpi, Wide(design.Name), charset);
    return take(font, Inspect(font));
}
