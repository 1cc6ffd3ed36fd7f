// SPDX-License-Identifier: MIT
// The platform the toolkit tries first.
#include "PlatformChoice.h"

#include <QGuiApplication>

TPlatformChoice::TPlatformChoice()
{
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        FChosen = true;
    }
#endif
}

bool TPlatformChoice::MayBeAboutATriedPlatform(const QByteArray& category) const
{
    return FChosen && (category == "qt.qpa.xcb" || category == "qt.qpa.plugin");
}

bool TPlatformChoice::TriedPlatformStarted() const
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}
