// Finding the application's icon on each desktop.
#include "ApplicationIcon.h"

#if defined(Q_OS_WIN)
#include <QImage>
#include <QPixmap>

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

QIcon ApplicationIcon()
{
#if defined(Q_OS_WIN)
    // The executable's one icon group; shared, so the system frees it.
    const auto icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    return icon ? QIcon(QPixmap::fromImage(QImage::fromHICON(icon))) : QIcon();
#else
    // None through the toolkit: on X11 the window hands the task bar the icon's pixels built into the program
    // (X11Window.cpp), which costs nothing at start, where loading the theme's icon through the toolkit cost about
    // 10 ms and 0.7 MB. On Wayland the desktop shows the icon of the desktop entry the application id names.
    return QIcon();
#endif
}
