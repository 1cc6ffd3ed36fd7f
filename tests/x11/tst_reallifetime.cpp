// SPDX-License-Identifier: MIT
// The program's life as the system around it shapes it, seen from outside: signals that its parent ignored, a
// signal while it starts, signals while its X server has stopped answering, a limit on the user's processes, a
// start with no session bus, standard descriptors closed by the launcher, a limit on memory, an X platform plugin
// that cannot be loaded, its command line.
#include "RealWindow.h"
#include "XServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace RealWindow;

namespace {
// The processes whose parent is this test, with their names. The test is a subreaper: a process that the program
// started and left behind becomes the test's child when its parent ends.
QMap<pid_t, QString> Children()
{
    QMap<pid_t, QString> children;
    const QString self = QString::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks and parentheses, the last ')' ends it.
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype open = line.indexOf(QLatin1Char('(')), close = line.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            continue;
        if (line.mid(close + 2).split(QLatin1Char(' ')).value(1) == self)
            children.insert(entry.toInt(), line.mid(open + 1, close - open - 1));
    }
    return children;
}

// Ends a process that the test found left behind, by its id, and collects it.
void End(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i)
        QTest::qSleep(10);
    if (::kill(pid, 0) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

// The count of threads (tasks) a process has.
int Tasks(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Whether the process has taken `signal` (blocked it to read it, or given it a handler), from its status.
bool Takes(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 bit = quint64(1) << (signal - 1);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigBlk:") || line.startsWith("SigCgt:"))
            if (line.mid(7).trimmed().toULongLong(nullptr, 16) & bit)
                return true;
    return false;
}

// Whether the process's main thread waits in its event loop: in poll() on the loop's descriptors (more than one;
// a wait for the X server's reply is a wait on a condition, or a poll() of its one connection).
bool WaitsInItsLoop(qint64 pid)
{
    QFile call(QStringLiteral("/proc/%1/task/%1/syscall").arg(pid));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = call.readAll().trimmed().split(' ');
    constexpr int Poll = 7, PPoll = 271; // x86-64
    const int number = fields.value(0).toInt();
    return (number == Poll || number == PPoll) && fields.size() > 2 && fields[2].toULongLong(nullptr, 16) > 1;
}

// An X server of the test's own (Xvfb, no window manager), whose process the test can stop and end by its id.
class TOwnXServer {
public:
    ~TOwnXServer()
    {
        if (FConnection)
            xcb_disconnect(FConnection);
        if (FServer.state() != QProcess::NotRunning) {
            ::kill(pid_t(FServer.processId()), SIGKILL); // stopped or not
            FServer.waitForFinished();
        }
    }

    // Starts it and connects to it; whether both succeeded.
    bool Start()
    {
        // The server writes its display's number to the descriptor it is given: here its standard output.
        FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        QDeadlineTimer deadline(Patience);
        while (!number.endsWith('\n') && FServer.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            number += FServer.readAllStandardOutput();
        if (!number.endsWith('\n'))
            return false;
        FDisplay = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        FConnection = xcb_connect(FDisplay.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(FConnection))
            return false;
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        // Every top-level window's mapping, and the client messages sent to the root window (a client answers a
        // ping with either mask, depending on the toolkit's version).
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &events);
        free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
        return true;
    }

    const QString& Display() const { return FDisplay; }
    qint64 ProcessId() const { return FServer.processId(); }

    // Waits for a top-level window with this title (_NET_WM_NAME) to be mapped; 0 if none is within the patience.
    xcb_window_t WaitForMappedWindow(const QString& title)
    {
        xcb_window_t mapped = 0;
        Events([&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                return false;
            const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
            xcb_get_property_reply_t* name = xcb_get_property_reply(
                FConnection, xcb_get_property(FConnection, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256),
                nullptr);
            if (name && QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name)),
                                          xcb_get_property_value_length(name)) == title)
                mapped = window;
            free(name);
            return mapped != 0;
        });
        return mapped;
    }

    // Sends the window's owner the ping that window managers send (_NET_WM_PING) and waits for its answer: the
    // owner's loop has taken it, so nothing it did before it keeps it from the loop now.
    bool Ping(xcb_window_t window)
    {
        const xcb_atom_t protocols = Atom("WM_PROTOCOLS"), ping = Atom("_NET_WM_PING");
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = window;
        xcb_send_event(FConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(FConnection);
        return Events([&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                return false;
            const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
            return answer->window == FRoot && answer->type == protocols && answer->data.data32[0] == ping &&
                   answer->data.data32[2] == window;
        });
    }

private:
    xcb_atom_t Atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            FConnection, xcb_intern_atom(FConnection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    // Hands `wanted` every event that comes until it says it has what it waits for; whether it did within the
    // patience.
    template <class Wanted>
    bool Events(Wanted wanted)
    {
        QDeadlineTimer deadline(Patience);
        while (!deadline.hasExpired()) {
            xcb_generic_event_t* event = xcb_poll_for_event(FConnection);
            if (!event) {
                pollfd connection = {xcb_get_file_descriptor(FConnection), POLLIN, 0};
                ::poll(&connection, 1, 100);
                continue;
            }
            const bool done = wanted(event);
            free(event);
            if (done)
                return true;
        }
        return false;
    }

    QProcess FServer;
    QString FDisplay;
    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FRoot = 0;
};
} // namespace

class TestRealLifetime : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void noProcessLeftBehind();
    void ignoredSignalStaysIgnored_data();
    void ignoredSignalStaysIgnored();
    void otherSignalsStillEnd_data();
    void otherSignalsStillEnd();
    void signalWhileStarting_data();
    void signalWhileStarting();
    void frozenServerEndsWithinTheGrace_data();
    void frozenServerEndsWithinTheGrace();
    void processLimit();
    void processLimitTooLow_data();
    void processLimitTooLow();
    void closedStandardDescriptors_data();
    void closedStandardDescriptors();
    void descriptorLimit_data();
    void descriptorLimit();
    void addressSpaceLimit_data();
    void addressSpaceLimit();
    void platformPluginCannotLoad_data();
    void platformPluginCannotLoad();
    void localeSetWhileAlone_data();
    void localeSetWhileAlone();
    void commandLineOpensNoWindow_data();
    void commandLineOpensNoWindow();

private:
    // The environment with no session bus: none named, none in the runtime folder (an empty one of its own).
    QProcessEnvironment NoSessionBus() const;
    // The program's threads once its chart shows, started as a user of its own with no limit: the toolkit's and
    // the main thread (counted once).
    int ToolkitThreads();

    QTemporaryDir FRuntime;
    // A copy of the program that any user can read and run, and the user id it runs as under a process limit.
    QTemporaryDir FCopyFolder;
    QString FCopy;
    int FToolkitThreads = 0;
};

namespace {
// Started as `user`, with at most `limit` processes and threads (or the limit as it is). As root the limit is not
// enforced, so the program runs as a user id of its own, which no other process has; as any other user, in a
// user namespace of its own, where only its own threads count.
std::function<void()> Limited(uid_t user, rlim_t limit)
{
    return [user, limit] {
        rlimit processes = {};
        ::getrlimit(RLIMIT_NPROC, &processes);
        processes.rlim_cur = std::min(processes.rlim_cur, limit);
        if (::getuid() == 0) {
            if (::setrlimit(RLIMIT_NPROC, &processes) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 ||
                ::setuid(user) != 0)
                ::_exit(126);
        } else if (::unshare(CLONE_NEWUSER) != 0 || ::setrlimit(RLIMIT_NPROC, &processes) != 0) {
            ::_exit(126);
        }
    };
}

uid_t LimitedUser()
{
    return ::getuid() == 0 ? uid_t(1900000000 + ::getpid() % 100000) : ::getuid();
}
} // namespace

void TestRealLifetime::initTestCase()
{
    QVERIFY(FRuntime.isValid());
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // A start without a session bus is the case below; the D-Bus library would start a bus through dbus-launch.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty(),
             "dbus-launch is missing (scripts/setup --test installs dbus-x11)");
}

// What a test function's program left running (the program itself is gone by now) is ended, so that it neither
// outlives the test nor hides what the next function's program leaves.
void TestRealLifetime::cleanup()
{
    const QMap<pid_t, QString> left = Children();
    for (auto child = left.begin(); child != left.end(); ++child)
        End(child.key());
}

QProcessEnvironment TestRealLifetime::NoSessionBus() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
    return environment;
}

// Started with no session bus, used as a user uses it and closed: nothing it started runs on after it.
void TestRealLifetime::noProcessLeftBehind()
{
    const QMap<pid_t, QString> before = Children();
    QStringList left;
    {
        Program program;
        QVERIFY(program.Start({}, NoSessionBus()));
        program.Click(ShiftButton);
        QVERIFY(program.WaitForTransposition(1));
        program.Click(ExitButton);
        QVERIFY(program.WaitForExit());
    }
    const QMap<pid_t, QString> after = Children();
    for (auto child = after.begin(); child != after.end(); ++child)
        if (!before.contains(child.key())) {
            left << QStringLiteral("%1 (%2)").arg(child.value()).arg(child.key());
            End(child.key());
        }
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left running: ") + left.join(QStringLiteral(", "))));
}

// A signal that the program's parent ignored stays ignored: `nohup henchou` outlives the terminal it was started
// from (SIGHUP), a background job of a non-interactive shell outlives Ctrl+C in the foreground (SIGINT).
void TestRealLifetime::ignoredSignalStaysIgnored_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGHUP, started by nohup") << SIGHUP;
    QTest::newRow("SIGINT, started in the background") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
}

void TestRealLifetime::ignoredSignalStaysIgnored()
{
    QFETCH(int, signal);
    Program program;
    program.Process().setChildProcessModifier([signal] { ::signal(signal, SIG_IGN); });
    QVERIFY(program.Start());
    QCOMPARE(::kill(pid_t(program.Process().processId()), signal), 0);
    // A signal that the program takes ends it within milliseconds.
    QVERIFY(!program.Process().waitForFinished(1000));
    // It goes on as before: 変調 moves the rows, 終了 ends it with status 0.
    program.Click(ShiftButton);
    QVERIFY(program.WaitForTransposition(1));
    program.Click(ExitButton);
    QVERIFY(program.WaitForExit());
}

// With one signal ignored by the parent, the others end the program as ever, with status 0.
void TestRealLifetime::otherSignalsStillEnd_data()
{
    QTest::addColumn<int>("ignored");
    QTest::addColumn<int>("sent");
    QTest::newRow("SIGHUP ignored, SIGTERM") << SIGHUP << SIGTERM;
    QTest::newRow("SIGHUP ignored, SIGINT") << SIGHUP << SIGINT;
    QTest::newRow("SIGINT ignored, SIGHUP") << SIGINT << SIGHUP;
}

void TestRealLifetime::otherSignalsStillEnd()
{
    QFETCH(int, ignored);
    QFETCH(int, sent);
    Program program;
    program.Process().setChildProcessModifier([ignored] { ::signal(ignored, SIG_IGN); });
    QVERIFY(program.Start());
    QCOMPARE(::kill(pid_t(program.Process().processId()), sent), 0);
    QVERIFY(program.WaitForExit());
}

// A signal that comes while the program starts (the moment it has taken the signal, long before its window
// shows) ends it with status 0, not by the signal's default effect.
void TestRealLifetime::signalWhileStarting_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestRealLifetime::signalWhileStarting()
{
    QFETCH(int, signal);
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    const qint64 pid = program.processId();
    QDeadlineTimer deadline(Patience);
    while (!Takes(pid, signal) && !deadline.hasExpired())
        QThread::usleep(200);
    QVERIFY(Takes(pid, signal));
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// The X server stops answering (its process stopped) while the chart waits in its loop, and termination signals
// come: the first one gives the program its grace (3 s) to end in, which later ones do not extend, and when it is
// over the program ends with a signal's status 0, though its teardown waits on the server for ever.
void TestRealLifetime::frozenServerEndsWithinTheGrace_data()
{
    QTest::addColumn<int>("every"); // seconds between signals, 0 for one signal alone
    QTest::newRow("one SIGTERM") << 0;
    QTest::newRow("SIGTERM every 2 s") << 2;
}

void TestRealLifetime::frozenServerEndsWithinTheGrace()
{
    QFETCH(int, every);
    constexpr qint64 Grace = 3000;
    // How much later than the grace the end may come: less than the 2 s between signals, so that a grace counted
    // from the second signal shows.
    constexpr qint64 Margin = 1500;
    TOwnXServer server;
    QVERIFY(server.Start());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), server.Display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    const xcb_window_t window = server.WaitForMappedWindow(QStringLiteral("変調確認表"));
    QVERIFY(window);
    QVERIFY2(server.Ping(window), "the chart's loop did not answer a ping");
    // The server is stopped while the chart waits in its loop, with nothing of the server's left to handle: where
    // the chart was still at work on it, the server goes on until the chart waits again.
    const pid_t pid = pid_t(program.processId());
    bool stoppedWhileWaiting = false;
    QDeadlineTimer deadline(Patience);
    while (!stoppedWhileWaiting && !deadline.hasExpired()) {
        if (!WaitsInItsLoop(pid)) {
            QTest::qSleep(1);
            continue;
        }
        QCOMPARE(::kill(pid_t(server.ProcessId()), SIGSTOP), 0);
        stoppedWhileWaiting = WaitsInItsLoop(pid);
        if (!stoppedWhileWaiting)
            QCOMPARE(::kill(pid_t(server.ProcessId()), SIGCONT), 0);
    }
    QVERIFY2(stoppedWhileWaiting, "the chart never waited in its loop");
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QCOMPARE(::kill(pid, SIGTERM), 0);
    int sent = 1;
    // Signals every `every` seconds for twelve seconds while it runs; watched for two seconds past that.
    while (program.state() != QProcess::NotRunning && sinceFirst.elapsed() < 14000) {
        if (every > 0 && sent < 12 / every && sinceFirst.elapsed() >= sent * every * 1000) {
            ::kill(pid, SIGTERM);
            ++sent;
        }
        program.waitForFinished(10);
    }
    const qint64 took = sinceFirst.elapsed();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("still running %1 ms after the first of %2 signals").arg(took).arg(sent)));
    }
    qInfo("ended %lld ms after the first of %d signals", took, sent);
    QVERIFY2(took <= Grace + Margin,
             qPrintable(QStringLiteral("ended %1 ms after the first of %2 signals, past its grace").arg(took).arg(sent)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

int TestRealLifetime::ToolkitThreads()
{
    if (FToolkitThreads > 0)
        return FToolkitThreads;
    // That user may not reach the build folder (a clone in a folder of the caller's own): it runs a copy that
    // any user can read and run.
    if (!FCopyFolder.isValid() ||
        !QFile::setPermissions(FCopyFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                       QFile::ExeGroup))
        return 0;
    FCopy = FCopyFolder.filePath(QStringLiteral("henchou"));
    if (!QFile::exists(FCopy) && !QFile::copy(QStringLiteral(HENCHOU_PROGRAM), FCopy))
        return 0;
    Program program;
    program.UseExecutable(FCopy);
    program.Process().setChildProcessModifier(Limited(LimitedUser(), RLIM_INFINITY));
    if (!program.Start({}, NoSessionBus()))
        return 0;
    QTest::qWait(300); // any thread of the program's own has done its work by now
    const int threads = Tasks(program.Process().processId());
    program.Click(ExitButton);
    if (!program.WaitForExit())
        return 0;
    FToolkitThreads = threads;
    return threads;
}

// Under a limit on the user's processes that leaves room for the toolkit's own threads and not one more, the
// program still shows the chart, works and ends with status 0: a thread it would like beside them is a gain it
// does without.
void TestRealLifetime::processLimit()
{
    const int toolkit = ToolkitThreads();
    QVERIFY2(toolkit >= 2, qPrintable(QString::number(toolkit)));

    Program program;
    program.UseExecutable(FCopy);
    program.Process().setChildProcessModifier(Limited(LimitedUser(), rlim_t(toolkit)));
    QVERIFY(program.Start({}, NoSessionBus()));
    QCOMPARE(Tasks(program.Process().processId()), toolkit); // the limit held: the toolkit has every thread it needs
    program.Click(ShiftButton);
    QVERIFY(program.WaitForTransposition(1, Focus::Shift, QStringLiteral("process-limit")));
    program.Click(ExitButton);
    QVERIFY(program.WaitForExit());
}

// Under a limit that leaves the toolkit short of a thread it needs (a user at the limit, a container's pids limit),
// the toolkit would wait for ever on the thread that never started: the program ends by itself at once, with one
// line that says why and status 1.
void TestRealLifetime::processLimitTooLow_data()
{
    QTest::addColumn<int>("fewer"); // threads fewer than the toolkit needs, or 0: none beside the main thread
    QTest::newRow("one thread short") << 1;
    QTest::newRow("no thread beside the main one") << 0;
}

void TestRealLifetime::processLimitTooLow()
{
    QFETCH(int, fewer);
    const int toolkit = ToolkitThreads();
    QVERIFY2(toolkit >= 2, qPrintable(QString::number(toolkit)));
    QProcess program;
    program.setProcessEnvironment(NoSessionBus());
    program.setChildProcessModifier(Limited(LimitedUser(), rlim_t(fewer == 0 ? 1 : toolkit - fewer)));
    program.start(FCopy, {});
    const bool ended = program.waitForFinished(10000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, "still waiting for a thread that never started");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    const QStringList own = errors.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^henchou: ")));
    QCOMPARE(own.size(), 1);
    QVERIFY2(own.first().contains(QStringLiteral("could not start a thread")), qPrintable(errors));
}

// Started by a launcher that closed the standard error and one more standard descriptor, where the toolkit warns as
// it starts (no runtime folder): the chart shows and works as ever; what the program writes to them goes nowhere.
void TestRealLifetime::closedStandardDescriptors_data()
{
    QTest::addColumn<QList<int>>("closed");
    QTest::newRow("henchou <&- 2>&-") << QList<int>{STDIN_FILENO, STDERR_FILENO};
    QTest::newRow("henchou >&- 2>&-") << QList<int>{STDOUT_FILENO, STDERR_FILENO};
    QTest::newRow("henchou <&- >&- 2>&-") << QList<int>{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
}

void TestRealLifetime::closedStandardDescriptors()
{
    QFETCH(QList<int>, closed);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    Program program;
    program.Process().setChildProcessModifier([closed] {
        for (const int descriptor : closed)
            ::close(descriptor);
    });
    QVERIFY(program.Start({}, environment));
    for (const int descriptor : closed)
        QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(program.Process().processId()).arg(descriptor)),
                 QStringLiteral("/dev/null"));
    program.Click(ShiftButton);
    QVERIFY(program.WaitForTransposition(1));
    program.Click(ExitButton);
    QVERIFY(program.WaitForExit());
}

// Under a limit on open descriptors so low (ulimit -n) that GLib gives up as the toolkit starts (as it does for the
// plainest Qt window below 7), the program shows its window or ends by itself with GLib's last words on the
// standard error: it never dies saying nothing or something else, and never waits with no window.
void TestRealLifetime::descriptorLimit_data()
{
    QTest::addColumn<int>("limit");
    for (const int limit : {5, 6, 7})
        QTest::addRow("ulimit -n %d", limit) << limit;
}

void TestRealLifetime::descriptorLimit()
{
    QFETCH(int, limit);
    QProcess program;
    program.setChildProcessModifier([limit] {
        // Only the standard descriptors below the limit, whatever the test was started with.
        for (int descriptor = STDERR_FILENO + 1; descriptor < limit; ++descriptor)
            if (const int flags = ::fcntl(descriptor, F_GETFD); flags >= 0 && !(flags & FD_CLOEXEC))
                ::close(descriptor);
        const rlimit descriptors = {rlim_t(limit), rlim_t(limit)};
        if (::setrlimit(RLIMIT_NOFILE, &descriptors) != 0)
            ::_exit(126);
    });
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    const QString pid = QString::number(program.processId());
    bool shown = false;
    QDeadlineTimer deadline(10000);
    while (!shown && !program.waitForFinished(20) && !deadline.hasExpired())
        shown = !Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                          QStringLiteral("--name"), QStringLiteral("^変調確認表$")})
                     .isEmpty();
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        QVERIFY2(shown, "no window, and still running");
        return;
    }
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("Too many open files")),
             qPrintable(QStringLiteral("ended (status %1) saying: ").arg(program.exitCode()) + errors));
}

// Under a limit on the address space (ulimit -v) that the toolkit's own start lives with, the chart starts every
// time and works.
void TestRealLifetime::addressSpaceLimit_data()
{
    QTest::addColumn<int>("megabytes");
    for (const int megabytes : {120, 160, 200, 250})
        QTest::addRow("ulimit -v %d MB", megabytes) << megabytes;
}

void TestRealLifetime::addressSpaceLimit()
{
    QFETCH(int, megabytes);
    for (int start = 1; start <= 4; ++start) {
        Program program;
        program.Process().setChildProcessModifier([megabytes] {
            const rlimit limit = {rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(126);
        });
        const bool started = program.Start();
        QVERIFY2(started, qPrintable(QStringLiteral("start %1: %2, status %3")
                                         .arg(start)
                                         .arg(program.Process().exitStatus() == QProcess::CrashExit
                                                  ? QStringLiteral("crashed")
                                                  : QStringLiteral("no chart"))
                                         .arg(program.Process().exitCode())));
        program.Click(ShiftButton);
        QVERIFY(program.WaitForTransposition(1));
        program.Click(ExitButton);
        QVERIFY(program.WaitForExit());
    }
}

// The X server is there, but the toolkit's platform plugin for it cannot be loaded (a library it needs is missing
// or broken): the line says so, with the plugin and the library in the loader's words, and blames no display.
void TestRealLifetime::platformPluginCannotLoad_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("an xcb library broken") << QStringLiteral("libxcb-icccm.so.4");
    QTest::newRow("the toolkit's X library broken") << QStringLiteral("libQt6XcbQpa.so.6");
}

void TestRealLifetime::platformPluginCannotLoad()
{
    QFETCH(QString, library);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile broken(folder.filePath(library));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a library\n");
    broken.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), folder.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(!lines.isEmpty(), qPrintable(errors));
    const QString& line = lines.last();
    QVERIFY2(line.startsWith(QStringLiteral("henchou: the toolkit's platform plugin for the X display (xcb) could not be loaded: ")),
             qPrintable(errors));
    QVERIFY2(line.contains(QStringLiteral("libqxcb.so")) && line.contains(folder.filePath(library)), qPrintable(errors));
    QVERIFY2(!errors.contains(QStringLiteral("cannot connect")), qPrintable(errors));
}

// The C library's locale may change only while no other thread runs (setlocale is not thread-safe). Started in
// a locale without UTF-8, where the program makes the character type UTF-8, every change of the locale, the
// program's and the toolkit's own, comes while the process still has one thread.
void TestRealLifetime::localeSetWhileAlone_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::newRow("LANG=C") << QStringLiteral("LANG") << QStringLiteral("C");
    QTest::newRow("LC_ALL=C") << QStringLiteral("LC_ALL") << QStringLiteral("C");
    QTest::newRow("LC_CTYPE=C") << QStringLiteral("LC_CTYPE") << QStringLiteral("C");
}

void TestRealLifetime::localeSetWhileAlone()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString record = folder.filePath(QStringLiteral("setlocale"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(variable, value);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HENCHOU_LOCALE_RECORDER));
    environment.insert(QStringLiteral("LOCALE_RECORD"), record);
    {
        Program program;
        QVERIFY(program.Start({}, environment));
        program.Click(ExitButton);
        QVERIFY(program.WaitForExit());
    }
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList changes = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!changes.isEmpty()); // the toolkit sets the locale at least once
    for (const QString& change : changes)
        QVERIFY2(change.startsWith(QStringLiteral("1 ")), qPrintable(QStringLiteral("threads, category, locale: ") + change));
}


void TestRealLifetime::commandLineOpensNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // what the standard output starts with
    QTest::addColumn<QString>("error");  // what the standard error starts with

    const QString usage = QStringLiteral("Usage: henchou [OPTION]\n");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("henchou " HENCHOU_VERSION "\n") << QString();
    QTest::newRow("--bogus") << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                             << QStringLiteral("henchou: unknown option '--bogus'");
    // The toolkit's own options, as an X user might type them, naming the very display the program would use.
    QTest::newRow("-display") << QStringList{QStringLiteral("-display"), qEnvironmentVariable("DISPLAY")} << 2
                              << QString() << QStringLiteral("henchou: unknown option '-display'");
    QTest::newRow("-geometry") << QStringList{QStringLiteral("-geometry"), QStringLiteral("200x100+0+0")} << 2
                               << QString() << QStringLiteral("henchou: unknown option '-geometry'");
    QTest::newRow("a file name") << QStringList{QStringLiteral("chart.txt")} << 2 << QString()
                                 << QStringLiteral("henchou: unexpected argument 'chart.txt'");
    // What the toolkit would take from a command line: a new title, size and place, a style, another class name,
    // right-to-left layout, another platform. None of them reaches it; the first is refused.
    QTest::newRow("the toolkit's options")
        << QStringList{QStringLiteral("-title"),    QStringLiteral("other"),      QStringLiteral("-qwindowtitle"),
                       QStringLiteral("other"),     QStringLiteral("-geometry"),  QStringLiteral("200x60+0+0"),
                       QStringLiteral("-style"),    QStringLiteral("windows"),    QStringLiteral("-name"),
                       QStringLiteral("other"),     QStringLiteral("-reverse"),   QStringLiteral("-platform"),
                       QStringLiteral("offscreen")}
        << 2 << QString() << QStringLiteral("henchou: unknown option '-title'");
}

// With a display to open, the command line is still answered without a window: none is created on the server,
// not even for a moment, and the program ends by itself.
void TestRealLifetime::commandLineOpensNoWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, error);
    // Every window created on the server's root, whoever creates it, reaches this connection.
    XServer::Connection server;
    QVERIFY(server.IsOpen());
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(server.Raw(), server.Root(), XCB_CW_EVENT_MASK, &events);
    free(xcb_get_input_focus_reply(server.Raw(), xcb_get_input_focus(server.Raw()), nullptr));

    QProcess program;
    program.start(QStringLiteral(HENCHOU_PROGRAM), arguments);
    const bool ended = program.waitForFinished(20000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, "the program did not end by itself");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString written = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(output.isEmpty() ? written.isEmpty() : written.startsWith(output), qPrintable(written));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(error.isEmpty() ? said.isEmpty() : said.startsWith(error) && said.count(QLatin1Char('\n')) == 1,
             qPrintable(said));

    // A round trip: every event the server sent before it is queued by now.
    free(xcb_get_input_focus_reply(server.Raw(), xcb_get_input_focus(server.Raw()), nullptr));
    int created = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(server.Raw())) {
        if ((event->response_type & 0x7f) == XCB_CREATE_NOTIFY)
            ++created;
        free(event);
    }
    QCOMPARE(created, 0);
}
QTEST_MAIN(TestRealLifetime)
#include "tst_reallifetime.moc"
