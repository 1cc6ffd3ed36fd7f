// SPDX-License-Identifier: MIT
// Starting the toolkit without aborting, and ending the program cleanly on signals and at log-off.
#include "Lifetime.h"

#include "DesktopAppearance.h"
#include "PlatformChoice.h"

#include <QApplication>
#include <QByteArray>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#if defined(Q_OS_LINUX)
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#endif

// --- start-up ---

namespace {
std::string_view ProgramName;
#if defined(Q_OS_LINUX)
// Where the program's own line goes while the standard error is held: the standard error as it was.
int OriginalStandardError = STDERR_FILENO;
#endif

// Which display the toolkit was to open, in the words of the environment that chose it.
std::string WhichDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.contains("xcb"))
        return "the platform \"" + platform.toStdString() + "\" (QT_QPA_PLATFORM) could not start";
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return "DISPLAY is not set";
    return "cannot connect to X display \"" + display.toStdString() + "\"";
}

QtMessageHandler MessagesAfterStart = nullptr;
const TPlatformChoice* Choice = nullptr;

// A message that may be only about a platform tried in vain, kept until the start tells.
struct TKeptMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};
std::vector<TKeptMessage> Kept;

void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The toolkit gives up only when no platform could start. What it said before says the same at length.
        const std::string line = std::string(ProgramName) + ": no display could be opened: " + WhichDisplay() + "\n";
#if defined(Q_OS_LINUX)
        for (std::size_t written = 0; written < line.size();) {
            const ssize_t n = ::write(OriginalStandardError, line.data() + written, line.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
#else
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
#endif
        // Nothing more may run: the toolkit is half built, and its fatal path would abort.
        std::_Exit(1);
    }
    if (Choice && Choice->MayBeAboutATriedPlatform(QByteArray(context.category))) {
        Kept.push_back({type, QByteArray(context.category), text});
        return;
    }
    // Written to the standard error, which is held until the start has succeeded.
    if (MessagesAfterStart)
        MessagesAfterStart(type, context, text);
}

#if defined(Q_OS_LINUX)
// The standard error goes to a file in memory while the toolkit starts, so that a line a library writes past the
// toolkit's message handler (libwayland's, for one) is shown only when the start succeeds. A file, not a pipe:
// nothing has to read it while the toolkit writes, however much it writes.
class THeldStandardError {
public:
    THeldStandardError()
    {
        FHeld = ::memfd_create("held standard error", MFD_CLOEXEC);
        FOriginal = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (FHeld < 0 || FOriginal < 0 || ::dup2(FHeld, STDERR_FILENO) < 0) {
            Close();
            return;
        }
        OriginalStandardError = FOriginal;
    }
    // The standard error comes back, with what was written to it in the meantime.
    ~THeldStandardError()
    {
        if (FOriginal < 0)
            return;
        std::fflush(stderr);
        ::dup2(FOriginal, STDERR_FILENO);
        OriginalStandardError = STDERR_FILENO;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(FHeld, buffer, sizeof buffer, at);
            if (n <= 0 || ::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n)) != n)
                break;
            at += n;
        }
        Close();
    }
    THeldStandardError(const THeldStandardError&) = delete;
    THeldStandardError& operator=(const THeldStandardError&) = delete;

private:
    void Close()
    {
        for (int* fd : {&FHeld, &FOriginal})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    int FHeld = -1;
    int FOriginal = -1;
};

// The toolkit's text is UTF-8 throughout, but the window's title also reaches the X server through the C
// library's character set (WM_NAME). Started with no locale or a non-UTF-8 one ("C"), the Japanese title would
// arrive there as Latin-1 mojibake, so the character type is made UTF-8, as later Qt versions do themselves.
// The toolkit sets the C library's locale from the environment when it starts (setlocale(LC_ALL, "")), and the
// locale may change only while no other thread runs: so the environment is made to say C.UTF-8 for the
// character type, and what it said before for every other category.
void MakeCharacterTypeUtf8()
{
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    static constexpr std::pair<int, const char*> Others[] = {
        {LC_NUMERIC, "LC_NUMERIC"},   {LC_TIME, "LC_TIME"},         {LC_COLLATE, "LC_COLLATE"},
        {LC_MONETARY, "LC_MONETARY"}, {LC_MESSAGES, "LC_MESSAGES"}, {LC_PAPER, "LC_PAPER"},
        {LC_NAME, "LC_NAME"},         {LC_ADDRESS, "LC_ADDRESS"},   {LC_TELEPHONE, "LC_TELEPHONE"},
        {LC_MEASUREMENT, "LC_MEASUREMENT"}, {LC_IDENTIFICATION, "LC_IDENTIFICATION"},
    };
    for (const auto& [category, name] : Others)
        ::setenv(name, std::setlocale(category, nullptr), 1);
    ::unsetenv("LC_ALL");
    ::setenv("LC_CTYPE", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
}

// The toolkit connects to the session bus for the accessibility bridge. Where the environment names no session
// bus and none listens at its usual place, the D-Bus library would start one of its own for the X display
// (dbus-launch's autolaunch), and that bus would outlive the program. The library is given an address that
// connects to nothing instead: with no session bus no screen reader can reach the program anyway, and where there
// is one (the address set, or the bus in the user's runtime folder) nothing changes.
void KeepDBusFromStartingABus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        struct stat bus = {};
        if (::stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
            bus.st_uid == ::getuid())
            return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
#endif
} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv)
{
    const std::string_view executable = argc > 0 && argv[0] ? argv[0] : "";
    ProgramName = executable.substr(executable.find_last_of('/') + 1);
#if defined(Q_OS_LINUX)
    MakeCharacterTypeUtf8();
    KeepDBusFromStartingABus();
    TakeAppearanceWithoutGtk();
    const THeldStandardError held;
#endif
    TPlatformChoice platform;
    Choice = &platform;
    MessagesAfterStart = qInstallMessageHandler(WhileStarting);
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(MessagesAfterStart);
    Choice = nullptr;
    // What the X server's platform said is shown where it started; where Wayland took over, it was only about
    // the X server that was not there.
    if (platform.TriedPlatformStarted() && MessagesAfterStart)
        for (const TKeptMessage& message : Kept)
            MessagesAfterStart(message.Type, QMessageLogContext(nullptr, 0, nullptr, message.Category.constData()),
                               message.Text);
    Kept.clear();
#if defined(Q_OS_LINUX)
    ApplyDesktopAppearance(*toolkit);
#endif
    return toolkit;
}

// --- signals ---

#if defined(Q_OS_LINUX)
namespace {
// The signals the program takes: the termination signals that were not ignored when it started.
sigset_t Taken;

// A program started from this one begins with the signals as they were, not blocked.
void UnblockInChild()
{
    ::pthread_sigmask(SIG_UNBLOCK, &Taken, nullptr);
}
} // namespace

TTerminationSignals::TTerminationSignals()
{
    sigemptyset(&Taken);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) != 0)
            continue;
        if ((inherited.sa_flags & SA_SIGINFO) == 0 && inherited.sa_handler == SIG_IGN)
            continue; // ignored by the parent: it stays ignored
        sigaddset(&Taken, signal);
    }
    if (::pthread_sigmask(SIG_BLOCK, &Taken, nullptr) != 0)
        return;
    static const bool childrenUnblock = ::pthread_atfork(nullptr, nullptr, UnblockInChild) == 0;
    (void)childrenUnblock;
    FSignalDescriptor = ::signalfd(-1, &Taken, SFD_NONBLOCK | SFD_CLOEXEC);
    if (FSignalDescriptor < 0) {
        // Nothing to read them from: they keep their default effect.
        ::pthread_sigmask(SIG_UNBLOCK, &Taken, nullptr);
        sigemptyset(&Taken);
    }
}

TTerminationSignals::~TTerminationSignals()
{
    FNotifier.reset();
    if (FSignalDescriptor >= 0)
        ::close(FSignalDescriptor);
}

void TTerminationSignals::Watch(std::function<void()> terminate)
{
    if (FSignalDescriptor < 0)
        return;
    FNotifier = std::make_unique<QSocketNotifier>(FSignalDescriptor, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                     [descriptor = FSignalDescriptor, terminate = std::move(terminate)] {
                         signalfd_siginfo signal;
                         while (::read(descriptor, &signal, sizeof signal) == sizeof signal) {
                         }
                         terminate();
                     });
}
#else
TTerminationSignals::TTerminationSignals() = default;
TTerminationSignals::~TTerminationSignals() = default;
void TTerminationSignals::Watch(std::function<void()>) {}
#endif

// --- the session manager ---

namespace {
// The manager's order to quit reaches the application as a quit event, which would close every window. It is
// taken here instead, as a signal is.
class TQuitFilter : public QObject {
public:
    TQuitFilter(QObject* parent, std::function<void()> terminate) : QObject(parent), FTerminate(std::move(terminate)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || event->type() != QEvent::Quit)
            return false;
        FTerminate();
        return true;
    }

private:
    std::function<void()> FTerminate;
};

// Nothing is kept between runs, so there is nothing to restore at the next login.
void KeepNothing(QSessionManager& manager)
{
    manager.setRestartHint(QSessionManager::RestartNever);
}
} // namespace

void AcceptSessionShutdown(QApplication& toolkit, std::function<void()> terminate)
{
    QObject::connect(&toolkit, &QGuiApplication::commitDataRequest, &toolkit, KeepNothing, Qt::DirectConnection);
    QObject::connect(&toolkit, &QGuiApplication::saveStateRequest, &toolkit, KeepNothing, Qt::DirectConnection);
    toolkit.installEventFilter(new TQuitFilter(&toolkit, std::move(terminate)));
}
