// Starting the toolkit without aborting, and ending the program cleanly on signals and at log-off.
#include "Lifetime.h"

#include <QApplication>
#include <QByteArray>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

// --- start-up ---

namespace {
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

std::mutex HeldMutex;
std::vector<THeldMessage> Held;
std::string_view ProgramName;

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

void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The toolkit gives up only when no platform could start. What it said before says the same at length.
        const std::string line = std::string(ProgramName) + ": no display could be opened: " + WhichDisplay() + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Nothing more may run: the toolkit is half built, and its fatal path would abort.
        ::_exit(1);
    }
    const std::lock_guard lock(HeldMutex);
    Held.push_back({type, QByteArray(context.category), text});
}
} // namespace

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv)
{
    const std::string_view executable = argc > 0 && argv[0] ? argv[0] : "";
    ProgramName = executable.substr(executable.find_last_of('/') + 1);
    const QtMessageHandler previous = qInstallMessageHandler(WhileStarting);
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
#if defined(Q_OS_UNIX)
    // The toolkit's text is UTF-8 throughout, but the window's title also reaches the X server through the C
    // library's character set (WM_NAME). Started with no locale or a non-UTF-8 one ("C"), the Japanese title would
    // arrive there as Latin-1 mojibake, so the character type is made UTF-8, as later Qt versions do themselves.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
    std::vector<THeldMessage> held;
    {
        const std::lock_guard lock(HeldMutex);
        held.swap(Held);
    }
    for (const THeldMessage& message : held) {
        if (!previous)
            break;
        const QMessageLogContext context(nullptr, 0, nullptr, message.Category.constData());
        previous(message.Type, context, message.Text);
    }
    return toolkit;
}

// --- signals ---

#if defined(Q_OS_UNIX)
namespace {
constexpr int TerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction PreviousActions[std::size(TerminationSignals)];
// The handler's only work: one byte into the pipe, which the message loop reads.
int SignalPipe[2] = {-1, -1};

void OnTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    if (::write(SignalPipe[0], &byte, 1) < 0) {
        // The pipe is full: enough signals are already waiting to be read.
    }
    errno = savedErrno;
}
} // namespace

TTerminationSignals::TTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, SignalPipe) != 0)
        return; // no pipe, no handlers: the signals keep their default effect
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(TerminationSignals); ++i)
        sigaction(TerminationSignals[i], &action, &PreviousActions[i]);
}

TTerminationSignals::~TTerminationSignals()
{
    if (SignalPipe[0] < 0)
        return;
    for (std::size_t i = 0; i < std::size(TerminationSignals); ++i)
        sigaction(TerminationSignals[i], &PreviousActions[i], nullptr);
    FNotifier.reset();
    ::close(SignalPipe[0]);
    ::close(SignalPipe[1]);
    SignalPipe[0] = SignalPipe[1] = -1;
}

void TTerminationSignals::Watch(std::function<void()> terminate)
{
    if (SignalPipe[1] < 0)
        return;
    auto notifier = std::make_unique<QSocketNotifier>(SignalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [terminate = std::move(terminate)] {
        char bytes[64];
        while (::read(SignalPipe[1], bytes, sizeof bytes) > 0) {
        }
        terminate();
    });
    FNotifier = std::move(notifier);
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
