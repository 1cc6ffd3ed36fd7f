// SPDX-License-Identifier: MIT
// The program's life as the system around it shapes it, seen from outside: signals that its parent ignored, a
// signal while it starts, a limit on the user's processes, a start with no session bus.
#include "RealWindow.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#include <csignal>
#include <grp.h>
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
    void processLimit();
    void localeSetWhileAlone_data();
    void localeSetWhileAlone();

private:
    // The environment with no session bus: none named, none in the runtime folder (an empty one of its own).
    QProcessEnvironment NoSessionBus() const;

    QTemporaryDir FRuntime;
};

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

// Under a limit on the user's processes that leaves room for the toolkit's own threads and not one more, the
// program still shows the chart, works and ends with status 0: a thread it would like beside them is a gain it
// does without. As root the limit is not enforced, so the program runs as a user id of its own, which no other
// process has; as any other user, in a user namespace of its own, where only its own threads count.
void TestRealLifetime::processLimit()
{
    const uid_t user = ::getuid() == 0 ? uid_t(1900000000 + ::getpid() % 100000) : ::getuid();
    // Started as that user, with at most `limit` processes and threads (or the limit as it is).
    const auto limited = [user](rlim_t limit) {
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
    };

    // That user may not reach the build folder (a clone in a folder of the caller's own): it runs a copy that
    // any user can read and run.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                    QFile::ExeGroup));
    const QString copy = folder.filePath(QStringLiteral("henchou"));
    QVERIFY(QFile::copy(QStringLiteral(HENCHOU_PROGRAM), copy));

    // The toolkit's own threads, and the program's main thread: counted once the chart shows, with no limit.
    int toolkit = 0;
    {
        Program program;
        program.UseExecutable(copy);
        program.Process().setChildProcessModifier(limited(RLIM_INFINITY));
        QVERIFY2(program.Start({}, NoSessionBus()), qPrintable(QString::number(program.Process().exitCode())));
        QTest::qWait(300); // any thread of the program's own has done its work by now
        toolkit = Tasks(program.Process().processId());
        program.Click(ExitButton);
        QVERIFY(program.WaitForExit());
    }
    QVERIFY2(toolkit >= 2, qPrintable(QString::number(toolkit)));

    Program program;
    program.UseExecutable(copy);
    program.Process().setChildProcessModifier(limited(rlim_t(toolkit)));
    QVERIFY(program.Start({}, NoSessionBus()));
    QCOMPARE(Tasks(program.Process().processId()), toolkit); // the limit held: the toolkit has every thread it needs
    program.Click(ShiftButton);
    QVERIFY(program.WaitForTransposition(1, Focus::Shift, QStringLiteral("process-limit")));
    program.Click(ExitButton);
    QVERIFY(program.WaitForExit());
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

QTEST_MAIN(TestRealLifetime)
#include "tst_reallifetime.moc"
