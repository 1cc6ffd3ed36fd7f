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
    // None: the desktop shows the icon of the desktop entry that the window's class names (StartupWMClass), and
    // the dialog-framed window carries none of its own. Loading the theme's icon at start would also cost about
    // 10 ms and 0.7 MB, for pictures that only a window manager drawing an icon in every frame would show.
    return QIcon();
#endif
}
