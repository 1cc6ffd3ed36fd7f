// SPDX-License-Identifier: MIT
// The chart's window written by hand on Xlib and Xft: what start-up costs with nothing but the X libraries.
//
// The benchmark's yardstick, not a second program: the same 400 × 128 window, title and fixed size, centred on
// the screen (without asking for the frame first), four sunken rows of note names in IPA Gothic at 16 pixels,
// the button bar with its two buttons drawn flat, and Space or Return shifting the moving rows. It answers the window
// manager's close and ping as any well-behaved client does.
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string.h>
#include <unistd.h>

enum { Width = 400, Height = 128, RowLength = 36 };

static const char SharpNames[] = "C  C# D  D# E  F  F# G  G# A  A# B  ";
static const char FlatNames[] = "C  Db D  Eb E  F  Gb G  Ab A  Bb B  ";
static char Rows[4][RowLength + 1];
static const int RowTop[4] = {1, 25, 49, 73}, RowHeight[4] = {24, 24, 24, 23};

static Display* Dpy;
static Window Win;
static GC Gc;
static XftDraw* Draw;
static XftFont* TextFace; // the one face, 16 pixels high
static XftColor Text;
static unsigned long Face, Light, Dark;

// A one-pixel bevel: light on top and left, dark on bottom and right when raised; the reverse when lowered.
static void Bevel(int x, int y, int w, int h, int raised)
{
    XSetForeground(Dpy, Gc, raised ? Light : Dark);
    XFillRectangle(Dpy, Win, Gc, x, y, (unsigned)w - 1, 1);
    XFillRectangle(Dpy, Win, Gc, x, y, 1, (unsigned)h - 1);
    XSetForeground(Dpy, Gc, raised ? Dark : Light);
    XFillRectangle(Dpy, Win, Gc, x + w - 1, y, 1, (unsigned)h);
    XFillRectangle(Dpy, Win, Gc, x, y + h - 1, (unsigned)w, 1);
}

// Text centred across the box, in a line-high band in the middle of it.
static void Caption(const char* text, int x, int y, int w, int h)
{
    XGlyphInfo extents;
    XftTextExtentsUtf8(Dpy, TextFace, (const FcChar8*)text, (int)strlen(text), &extents);
    const int line = TextFace->ascent + TextFace->descent;
    XftDrawStringUtf8(Draw, &Text, TextFace, x + (w - extents.xOff) / 2, y + (h - line) / 2 + TextFace->ascent,
                      (const FcChar8*)text, (int)strlen(text));
}

static void PaintRow(int r)
{
    const int y = 1 + RowTop[r] - 1;
    Bevel(1, y, Width - 2, RowHeight[r], 0);
    XSetForeground(Dpy, Gc, Face);
    XFillRectangle(Dpy, Win, Gc, 2, y + 1, Width - 4, (unsigned)RowHeight[r] - 2);
    Caption(Rows[r], 2, y + 1, Width - 4, RowHeight[r] - 2);
}

static void PaintButton(const char* text, int x, int focused)
{
    Bevel(x, 100, 75, 25, 1);
    if (focused)
        Bevel(x - 1, 99, 77, 27, 0);
    Caption(text, x + 1, 101, 73, 23);
}

static void Paint(void)
{
    Bevel(0, 0, Width, 97, 1);
    for (int r = 0; r < 4; ++r)
        PaintRow(r);
    Bevel(0, 97, Width, 31, 1);
    Bevel(1, 98, Width - 2, 29, 0);
    PaintButton("変調", 240, 1);
    PaintButton("終了", 320, 0);
}

// The row one semitone higher: the first cell moves to the end.
static void Shift(char* row)
{
    char first[3];
    memcpy(first, row, 3);
    memmove(row, row + 3, RowLength - 3);
    memcpy(row + RowLength - 3, first, 3);
}

int main(void)
{
    if (!(Dpy = XOpenDisplay(NULL)))
        return 1;
    const int screen = DefaultScreen(Dpy);
    Visual* visual = DefaultVisual(Dpy, screen);
    const Colormap colormap = DefaultColormap(Dpy, screen);
    Face = 0xefefef;
    Light = 0xffffff;
    Dark = 0x9f9f9f;
    memcpy(Rows[0], SharpNames, sizeof SharpNames);
    memcpy(Rows[1], FlatNames, sizeof FlatNames);
    memcpy(Rows[2], SharpNames, sizeof SharpNames);
    memcpy(Rows[3], FlatNames, sizeof FlatNames);

    XSetWindowAttributes attributes;
    attributes.background_pixel = Face;
    attributes.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    Win = XCreateWindow(Dpy, RootWindow(Dpy, screen), (DisplayWidth(Dpy, screen) - Width) / 2,
                        (DisplayHeight(Dpy, screen) - Height) / 2, Width, Height, 0, CopyFromParent, InputOutput,
                        CopyFromParent, CWBackPixel | CWEventMask, &attributes);

    static const char title[] = "変調確認表";
    const Atom utf8 = XInternAtom(Dpy, "UTF8_STRING", False);
    XChangeProperty(Dpy, Win, XInternAtom(Dpy, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    (const unsigned char*)title, (int)strlen(title));
    XStoreName(Dpy, Win, title);
    XClassHint cls = {(char*)"baseline", (char*)"Baseline"};
    XSetClassHint(Dpy, Win, &cls);
    const long pid = getpid();
    XChangeProperty(Dpy, Win, XInternAtom(Dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    (const unsigned char*)&pid, 1);
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | PMinSize | PMaxSize;
    size->min_width = size->max_width = Width;
    size->min_height = size->max_height = Height;
    XSetWMNormalHints(Dpy, Win, size);
    XFree(size);
    XWMHints* wm = XAllocWMHints();
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    XSetWMHints(Dpy, Win, wm);
    XFree(wm);
    const Atom protocols = XInternAtom(Dpy, "WM_PROTOCOLS", False);
    const Atom close = XInternAtom(Dpy, "WM_DELETE_WINDOW", False);
    const Atom ping = XInternAtom(Dpy, "_NET_WM_PING", False);
    Atom supported[] = {close, ping};
    XSetWMProtocols(Dpy, Win, supported, 2);

    Gc = XCreateGC(Dpy, Win, 0, NULL);
    TextFace = XftFontOpenName(Dpy, screen, "IPAGothic:pixelsize=16");
    Draw = XftDrawCreate(Dpy, Win, visual, colormap);
    XRenderColor black = {0, 0, 0, 0xffff};
    XftColorAllocValue(Dpy, visual, colormap, &black, &Text);
    XMapWindow(Dpy, Win);

    for (;;) {
        XEvent e;
        XNextEvent(Dpy, &e);
        if (e.type == Expose && e.xexpose.count == 0) {
            Paint();
        } else if (e.type == KeyPress &&
                   (XLookupKeysym(&e.xkey, 0) == XK_space || XLookupKeysym(&e.xkey, 0) == XK_Return)) {
            Shift(Rows[2]);
            Shift(Rows[3]);
            PaintRow(2);
            PaintRow(3);
        } else if (e.type == ClientMessage && e.xclient.message_type == protocols) {
            if ((Atom)e.xclient.data.l[0] == close)
                break;
            if ((Atom)e.xclient.data.l[0] == ping) {
                e.xclient.window = RootWindow(Dpy, screen);
                XSendEvent(Dpy, e.xclient.window, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
            }
        }
        XFlush(Dpy);
    }
    XCloseDisplay(Dpy);
    return 0;
}
