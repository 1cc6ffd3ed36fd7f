// SPDX-License-Identifier: MIT
// Starting the toolkit without aborting, and ending the program cleanly on signals and at log-off.
#include "Lifetime.h"

#include "CommandLine.h"
#include "DesktopAppearance.h"
#include "PlatformChoice.h"
#include "Process.h"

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
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

// --- start-up ---

namespace {
// The name the program was started by (ProgramNameOf), as the command line's answers give it too.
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

// The handler that was in place before the program's: it shows the messages.
std::atomic<QtMessageHandler> Previous = nullptr;

// A message the toolkit gave while starting, kept until the start tells: where it fails, the program's one line
// says it all; where it succeeds, a message that may be only about the X server tried in vain before Wayland is
// dropped where Wayland took over.
struct TKeptMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
    bool AboutATriedPlatform;
};
// The start's state, which the toolkit's threads read as they give messages, and the messages kept: all under the
// lock, so that a message is either kept (and shown with the others once the start tells) or shown at once, and
// the platform choice is never read once the start has let it go.
std::mutex KeptLock;
bool Starting = false;
const TPlatformChoice* Choice = nullptr;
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
    std::unique_lock<std::mutex> lock(KeptLock);
    const bool starting = Starting;
    if (starting && type != QtFatalMsg) {
        const QByteArray category(context.category);
        Kept.push_back({type, category, text, Choice && Choice->MayBeAboutATriedPlatform(category)});
        return;
    }
    lock.unlock(); // what follows may give messages of its own
    if (starting) {
        // The toolkit gives up only when no platform could start. What it said before says the same at length;
        // what the libraries under it said about why has reached the standard error already.
        Say(WhyNoPlatform());
        // Nothing more may run: the toolkit is half built, and its fatal path would abort.
        std::_Exit(1);
    }
    Previous.load()(type, context, text);
}
} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv)
{
    ProgramName = ProgramNameOf(argc > 0 ? argv[0] : nullptr);
#if defined(Q_OS_LINUX)
    MakeCharacterTypeUtf8();
    KeepDBusFromStartingABus();
    ShareOneArenaUnderAMemoryLimit();
    TakeAppearanceWithoutGtk();
#endif
    TPlatformChoice platform;
    {
        const std::lock_guard<std::mutex> lock(KeptLock);
        Choice = &platform;
        Starting = true;
    }
    // Installed for the program's life; a second start in the same process (a test's) finds it in place.
    if (const QtMessageHandler previous = qInstallMessageHandler(Messages); previous != Messages)
        Previous = previous;
    auto toolkit = std::make_unique<QApplication>(argc, argv);
    // What the X server's platform said is shown where it started; where Wayland took over, it was only about
    // the X server that was not there.
    std::vector<TKeptMessage> kept;
    {
        const std::lock_guard<std::mutex> lock(KeptLock);
        Starting = false;
        Choice = nullptr;
        kept.swap(Kept);
    }
    const bool triedPlatformStarted = platform.TriedPlatformStarted();
    const QtMessageHandler show = Previous;
    for (const TKeptMessage& message : kept)
        if (!message.AboutATriedPlatform || triedPlatformStarted)
            show(message.Type, QMessageLogContext(nullptr, 0, nullptr, message.Category.constData()), message.Text);
#if defined(Q_OS_LINUX)
    ApplyDesktopAppearance(*toolkit);
#endif
    return toolkit;
}

// --- signals ---

#if defined(Q_OS_LINUX)
TTerminationSignals::TTerminationSignals()
{
    TakeTerminationSignals();
}

TTerminationSignals::~TTerminationSignals()
{
    DropTerminationSignals();
    FNotifier.reset();
}

void TTerminationSignals::Watch(std::function<void()> terminate)
{
    const int descriptor = TerminationSignalDescriptor();
    if (descriptor < 0)
        return; // nothing to tell the loop through: a signal ends the program at once, as while it starts
    FNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                     [terminate = std::move(terminate)] {
                         ReadTerminationSignals();
                         terminate();
                     });
    // The first turn of a loop of the toolkit's (the message loop, or an error box's while the program starts):
    // from then on a signal is the loop's to take.
    QTimer::singleShot(0, FNotifier.get(), [] { TellTheLoopOfSignals(); });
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
