// SPDX-License-Identifier: MIT
// The platform the toolkit tries first.
#include "PlatformChoice.h"

#include <QGuiApplication>

namespace {
// The platforms tried, in order, where the user has chosen none.
constexpr char Unchosen[] = "xcb;wayland";
} // namespace

bool XServerTriedFirst()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    return (chosen.isEmpty() ? QByteArray(Unchosen) : chosen).startsWith("xcb");
}

TPlatformChoice::TPlatformChoice()
{
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", Unchosen);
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
