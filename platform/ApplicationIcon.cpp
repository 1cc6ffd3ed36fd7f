// Finding the application's icon on each desktop.
#include "ApplicationIcon.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#if defined(Q_OS_WIN)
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
    // Installed in the hicolor theme under the desktop entry's name.
    return QIcon::fromTheme(QStringLiteral(HENCHOU_DESKTOP_ID));
#endif
}
