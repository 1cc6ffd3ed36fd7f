// The platform the toolkit tries first, and the standard error held back while it starts.
#include "PlatformChoice.h"

#include <QGuiApplication>

#include <cstdio>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {
#if defined(Q_OS_UNIX)
int SavedError = -1;   // the standard error as it was
std::FILE* Held = nullptr;

void Restore(bool replay)
{
    if (SavedError >= 0) {
        std::fflush(stderr);
        ::dup2(SavedError, STDERR_FILENO);
        ::close(SavedError);
        SavedError = -1;
    }
    // In the fatal path the held file is left to the exit, which closes it.
    if (!replay || !Held)
        return;
    std::rewind(Held);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, Held)) > 0;)
        if (::write(STDERR_FILENO, buffer, n) < 0)
            break;
    std::fclose(Held);
    Held = nullptr;
}
#endif
} // namespace

TPlatformChoice::TPlatformChoice()
{
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        FChosen = true;
    }
#endif
#if defined(Q_OS_UNIX)
    std::fflush(stderr);
    Held = std::tmpfile();
    if (Held) {
        SavedError = ::dup(STDERR_FILENO);
        if (SavedError >= 0)
            ::dup2(fileno(Held), STDERR_FILENO);
    }
#endif
}

TPlatformChoice::~TPlatformChoice()
{
    Started();
}

void TPlatformChoice::Started()
{
#if defined(Q_OS_UNIX)
    Restore(true);
#endif
    if (FChosen)
        qunsetenv("QT_QPA_PLATFORM");
}

void TPlatformChoice::Failed()
{
#if defined(Q_OS_UNIX)
    Restore(false);
#endif
}

bool TPlatformChoice::OnlyAboutATriedPlatform(const QByteArray& category) const
{
    return FChosen && QGuiApplication::platformName() != QLatin1String("xcb") &&
           (category == "qt.qpa.xcb" || category == "qt.qpa.plugin");
}
