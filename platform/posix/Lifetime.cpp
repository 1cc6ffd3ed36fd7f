// SPDX-License-Identifier: MIT
// Starting the toolkit without aborting, and ending the program cleanly on signals and at log-off.
#include "Lifetime.h"

#include "DesktopAppearance.h"
#include "PlatformChoice.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#endif

// --- start-up ---

namespace {
std::string ProgramName;

// Writes a line of the program's own to the standard error, from any thread, in any state of the toolkit.
void Say(const std::string& text)
{
    const std::string line = ProgramName + ": " + text + "\n";
#if defined(Q_OS_LINUX)
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
#else
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
#endif
}

// Why the toolkit's X platform could not start before it tried the display: its plugin is missing or cannot be
// loaded (a library it needs is missing or broken), in the words of the toolkit's plugin loader; empty where the
// plugin loads.
std::string XcbPluginFault()
{
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : QCoreApplication::libraryPaths())
        folders << folder + QStringLiteral("/platforms");
    QString fault;
    for (const QString& folder : folders)
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
            QPluginLoader plugin(file.absoluteFilePath());
            const QJsonArray keys = plugin.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            if (!keys.contains(QJsonValue(QStringLiteral("xcb"))))
                continue;
            // The loader's own words, as the toolkit's plugin loader says them where asked to (QT_DEBUG_PLUGINS).
            QLibrary library(file.absoluteFilePath());
            if (library.load())
                return {};
            if (fault.isEmpty())
                fault = library.errorString();
        }
    if (fault.isEmpty())
        return "the toolkit's platform plugin for the X display (xcb) is not installed";
    return "the toolkit's platform plugin for the X display (xcb) could not be loaded: " + fault.toStdString();
}

// What kept the toolkit from starting, in the words of the environment that chose its platform.
std::string WhyNoPlatform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.contains("xcb"))
        return "no display could be opened: the platform \"" + platform.toStdString() +
               "\" (QT_QPA_PLATFORM) could not start";
    if (std::string plugin = XcbPluginFault(); !plugin.empty())
        return plugin;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return "no display could be opened: DISPLAY is not set";
    return "no display could be opened: cannot connect to X display \"" + display.toStdString() + "\"";
}

QtMessageHandler Previous = nullptr;
const TPlatformChoice* Choice = nullptr;
std::atomic<bool> Starting = false;

// A message the toolkit gave while starting, kept until the start tells: where it fails, the program's one line
// says it all; where it succeeds, a message that may be only about the X server tried in vain before Wayland is
// dropped where Wayland took over.
struct TKeptMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
    bool AboutATriedPlatform;
};
std::mutex KeptLock;
std::vector<TKeptMessage> Kept;

// The toolkit's messages, on every thread, for the program's whole life.
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // A thread the toolkit could not start (a limit on the user's processes or threads) is one it would wait on
    // for ever: the D-Bus connection's, the X connection's reader. Nothing can go on without it.
    static const QString threadFailed = QStringLiteral("QThread::start: Thread creation error");
    if (text.startsWith(threadFailed)) {
        QString why = text.mid(threadFailed.size()).trimmed(); // "(the system's error)"
        if (why.startsWith(QLatin1Char('(')) && why.endsWith(QLatin1Char(')')))
            why = why.mid(1, why.size() - 2);
        Say("cannot run: the toolkit could not start a thread it needs" +
            (why.isEmpty() ? std::string() : ": " + why.toStdString()) +
            " (a limit on the user's processes or memory?)");
        std::_Exit(1);
    }
    if (Starting) {
        if (type == QtFatalMsg) {
            // The toolkit gives up only when no platform could start. What it said before says the same at
            // length; what the libraries under it said about why has reached the standard error already.
            Say(WhyNoPlatform());
            // Nothing more may run: the toolkit is half built, and its fatal path would abort.
            std::_Exit(1);
        }
        const QByteArray category(context.category);
        const std::lock_guard<std::mutex> lock(KeptLock);
        Kept.push_back({type, category, text, Choice && Choice->MayBeAboutATriedPlatform(category)});
        return;
    }
    Previous(type, context, text);
}

#if defined(Q_OS_LINUX)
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

// Under a limit on the address space or the data (ulimit -v, ulimit -d), every thread that allocates would get a
// malloc arena of its own, each reserving 64 MB of the limit at once: the toolkit's X reader and D-Bus threads take
// much of a 160 MB limit so, and a thread started after them finds no room for its stack. All threads share the
// main arena instead.
void ShareOneArenaUnderAMemoryLimit()
{
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit = {};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            ::mallopt(M_ARENA_MAX, 1);
            return;
        }
    }
}
#endif
} // namespace

void OpenStandardDescriptors()
{
#if defined(Q_OS_LINUX)
    // Taken in order, each closed one is the lowest free descriptor, where the new one lands.
    for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard) {
        if (::fcntl(standard, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null > STDERR_FILENO)
            ::close(null); // cannot be: nothing below it is free
    }
#endif
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv)
{
    const std::string_view executable = argc > 0 && argv[0] ? argv[0] : "";
    ProgramName = executable.substr(executable.find_last_of('/') + 1);
#if defined(Q_OS_LINUX)
    MakeCharacterTypeUtf8();
    KeepDBusFromStartingABus();
    ShareOneArenaUnderAMemoryLimit();
    TakeAppearanceWithoutGtk();
#endif
    TPlatformChoice platform;
    Choice = &platform;
    Starting = true;
    // Installed for the program's life; a second start in the same process (a test's) finds it in place.
    if (const QtMessageHandler previous = qInstallMessageHandler(Messages); previous != Messages)
        Previous = previous;
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    Starting = false;
    Choice = nullptr;
    // What the X server's platform said is shown where it started; where Wayland took over, it was only about
    // the X server that was not there.
    std::vector<TKeptMessage> kept;
    {
        const std::lock_guard<std::mutex> lock(KeptLock);
        kept.swap(Kept);
    }
    const bool triedPlatformStarted = platform.TriedPlatformStarted();
    for (const TKeptMessage& message : kept)
        if (!message.AboutATriedPlatform || triedPlatformStarted)
            Previous(message.Type, QMessageLogContext(nullptr, 0, nullptr, message.Category.constData()), message.Text);
#if defined(Q_OS_LINUX)
    ApplyDesktopAppearance(*toolkit);
#endif
    return toolkit;
}

// --- signals ---

#if defined(Q_OS_LINUX)
namespace {
// What a termination signal does, on whichever thread it comes: until the toolkit's loop first runs, the program
// ends at once; then the loop is told; once the program ends, nothing.
enum TSignalEffect { EndAtOnce, TellTheLoop, Nothing };
std::atomic<int> SignalEffect = EndAtOnce;
static_assert(std::atomic<int>::is_always_lock_free);
// Where the loop is told: an event counter, written from the handler, which the loop watches. Made once and
// never closed, so that a handler running on another thread never writes to a descriptor reused for another
// file.
int SignalEvent = -1;

// How long the loop has to take a signal before the program ends without it: the loop may be stuck in the
// toolkit (a paint waiting on the X server for ever), and a signal must end the program all the same.
constexpr unsigned GraceSeconds = 3;

void OnTerminationSignal(int)
{
    const int saved = errno;
    switch (SignalEffect.load()) {
    case EndAtOnce:
        // Nothing has been shown that could be left half done, nothing is to be saved.
        std::_Exit(0);
    case TellTheLoop: {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(SignalEvent, &one, sizeof one);
        ::alarm(GraceSeconds);
        break;
    }
    default:
        break;
    }
    errno = saved;
}

// The grace is over: the loop did not take the signal.
void OnGraceOver(int)
{
    std::_Exit(0);
}
} // namespace

TTerminationSignals::TTerminationSignals()
{
    SignalEffect = EndAtOnce;
    sigset_t all;
    sigemptyset(&all);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&all, signal);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction inherited = {};
        if (::sigaction(signal, nullptr, &inherited) != 0)
            continue;
        if ((inherited.sa_flags & SA_SIGINFO) == 0 && inherited.sa_handler == SIG_IGN)
            continue; // ignored by the parent: it stays ignored
        struct sigaction taken = {};
        taken.sa_handler = OnTerminationSignal;
        taken.sa_mask = all;
        taken.sa_flags = SA_RESTART;
        ::sigaction(signal, &taken, nullptr);
    }
}

TTerminationSignals::~TTerminationSignals()
{
    SignalEffect = Nothing;
    FNotifier.reset();
}

void TTerminationSignals::Watch(std::function<void()> terminate)
{
    if (SignalEvent < 0)
        SignalEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (SignalEvent < 0)
        return; // nothing to tell the loop through: a signal ends the program at once, as while it starts
    struct sigaction grace = {};
    grace.sa_handler = OnGraceOver;
    grace.sa_flags = SA_RESTART;
    ::sigaction(SIGALRM, &grace, nullptr);
    FNotifier = std::make_unique<QSocketNotifier>(SignalEvent, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                     [terminate = std::move(terminate)] {
                         std::uint64_t count = 0;
                         [[maybe_unused]] const ssize_t read = ::read(SignalEvent, &count, sizeof count);
                         ::alarm(0); // taken in time
                         terminate();
                     });
    // The first turn of a loop of the toolkit's (the message loop, or an error box's while the program starts):
    // from then on a signal is the loop's to take.
    QTimer::singleShot(0, FNotifier.get(), [] { SignalEffect = TellTheLoop; });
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
