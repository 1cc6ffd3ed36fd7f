// SPDX-License-Identifier: MIT
// The program started where no display can be opened: one line saying so, status 1, no abort, whatever the
// toolkit's platforms say; what a library under them says of why comes before it. An X server that refuses the
// program has its words shown; one that never answers leaves a start that still ends on a termination signal.
// Its command line is answered without a display. Every message of its own names it as it was started.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {
// The environment of a start with no display: neither an X server nor a Wayland display named, and a runtime
// folder of its own with nothing in it, as a session on a console or over ssh has (or none, when `runtime` is null).
QProcessEnvironment WithoutDisplays(const QTemporaryDir* runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    if (runtime)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime->path());
    return environment;
}

QStringList Lines(const QByteArray& text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// An X server of the test's own on the loopback interface: it takes a connection and then answers as it is
// told, or never. DISPLAY=127.0.0.1:N reaches it on port 6000 + N.
class TTestXServer {
public:
    bool Listen() { return FServer.listen(QHostAddress::LocalHost) && FServer.serverPort() > 6000; }
    QString Display() const { return QStringLiteral("127.0.0.1:%1").arg(FServer.serverPort() - 6000); }

    // Waits for the program's connection and its first bytes: the connection set-up request.
    bool WaitForSetupRequest()
    {
        if (!FServer.waitForNewConnection(30000))
            return false;
        FClient.reset(FServer.nextPendingConnection());
        while (FClient && FClient->bytesAvailable() < 12)
            if (!FClient->waitForReadyRead(30000))
                return false;
        return FClient != nullptr;
    }

    // Refuses the connection with `reason`, as a server does whose access control turns the program away.
    bool Refuse(const QByteArray& reason)
    {
        QByteArray padded = reason;
        while (padded.size() % 4)
            padded += '\0';
        // Failed, the reason's length, protocol 11.0, the length of what follows in 4-byte units (the client
        // asked in its own byte order, little-endian on the machines this runs on).
        QByteArray reply;
        reply += char(0);
        reply += char(reason.size());
        for (const quint16 value : {quint16(11), quint16(0), quint16(padded.size() / 4)}) {
            reply += char(value & 0xff);
            reply += char(value >> 8);
        }
        reply += padded;
        FClient->write(reply);
        return FClient->waitForBytesWritten(30000);
    }

private:
    QTcpServer FServer;
    std::unique_ptr<QTcpSocket> FClient;
};

// Whether any thread of the process blocks `signal`: a program that the thread starts would inherit it blocked.
bool AnyThreadBlocks(qint64 pid, int signal)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks + QLatin1Char('/') + task + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigBlk:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) & (quint64(1) << (signal - 1))))
                return true;
    }
    return false;
}
} // namespace

class TestNoDisplay : public QObject {
    Q_OBJECT

private slots:
    void endsWithOneLine_data();
    void endsWithOneLine();
    void refusedByTheServer_data();
    void refusedByTheServer();
    void silentServerEndsOnSignal_data();
    void silentServerEndsOnSignal();
    void startThatSucceedsSaysAll();
    void commandLineWithoutDisplay_data();
    void commandLineWithoutDisplay();
    void oneNameForEveryMessage_data();
    void oneNameForEveryMessage();
};

void TestNoDisplay::endsWithOneLine_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, unset when empty
    QTest::addColumn<QString>("display");  // DISPLAY, unset when empty
    QTest::addColumn<bool>("runtime");     // a runtime folder of its own (else none)
    QTest::addColumn<QString>("which");    // what the line must name
    QTest::addColumn<QString>("library");  // what a library said before it, on lines of its own (none when empty)

    // Nothing listens on display 7777: no test here starts an X server with so high a number.
    QTest::newRow("DISPLAY unset") << "" << "" << true << "DISPLAY is not set" << "";
    QTest::newRow("DISPLAY points at nothing") << "" << ":7777" << true << "\":7777\"" << "";
    QTest::newRow("DISPLAY points at nothing, xcb asked for") << "xcb" << ":7777" << true << "\":7777\"" << "";
    QTest::newRow("no such platform") << "nonesuch" << ":7777" << true << "\"nonesuch\"" << "";
    QTest::newRow("wayland asked for") << "wayland" << "" << true << "\"wayland\"" << "";
    // With no runtime folder libwayland says why itself, past the toolkit.
    QTest::newRow("wayland asked for, no runtime folder") << "wayland" << "" << false << "\"wayland\"" << "XDG_RUNTIME_DIR";
    QTest::newRow("xcb, then wayland, asked for, no runtime folder")
        << "xcb;wayland" << "" << false << "DISPLAY is not set" << "XDG_RUNTIME_DIR";
}

void TestNoDisplay::endsWithOneLine()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(bool, runtime);
    QFETCH(QString, which);
    QFETCH(QString, library);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcessEnvironment environment = WithoutDisplays(runtime ? &folder : nullptr);
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));

    // A crash or an abort (the toolkit's own way, status 134 and a core file) is no normal exit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray errors = program.readAllStandardError();
    const QStringList lines = Lines(errors);
    QVERIFY2(!lines.isEmpty(), errors.constData());
    // The program's own line is the last, and the only one of its own.
    QVERIFY2(lines.last().startsWith(QStringLiteral("henchou: no display could be opened")), errors.constData());
    QVERIFY2(lines.last().contains(which), errors.constData());
    // What the toolkit says of its platforms at length says the same: none of it is shown.
    QCOMPARE(lines.filter(QStringLiteral("henchou:")).size(), 1);
    QVERIFY2(!errors.contains("platform plugin") && !errors.contains("wl_display"), errors.constData());
    if (library.isEmpty())
        QCOMPARE(lines.size(), 1);
    else
        QVERIFY2(lines.size() > 1 && lines.first().contains(library), errors.constData());
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

// An X server that turns the program away says why: its words reach the standard error (written there by the X
// library), before the program's own line.
void TestNoDisplay::refusedByTheServer_data()
{
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("a wrong cookie") << QByteArray("Invalid MIT-MAGIC-COOKIE-1 key");
    QTest::newRow("no cookie") << QByteArray("Authorization required, but no authorization protocol specified\n");
}

void TestNoDisplay::refusedByTheServer()
{
    QFETCH(QByteArray, reason);
    TTestXServer server;
    QVERIFY(server.Listen());
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = WithoutDisplays(&runtime);
    environment.insert(QStringLiteral("DISPLAY"), server.Display());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(server.WaitForSetupRequest());
    QVERIFY(server.Refuse(reason));
    QVERIFY(program.waitForFinished(30000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(errors.contains(reason.trimmed()), errors.constData());
    const QStringList lines = Lines(errors);
    QVERIFY2(lines.last() == QStringLiteral("henchou: no display could be opened: cannot connect to X display \"%1\"")
                                 .arg(server.Display()),
             errors.constData());
}

// An X server that takes the connection and never answers: the start waits for it, and a termination signal
// (log-off, Ctrl+C, systemd's stop) still ends the program at once, with status 0. While it waits, no thread of the
// program blocks the signal, so no program that it or the toolkit starts inherits it blocked.
void TestNoDisplay::silentServerEndsOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestNoDisplay::silentServerEndsOnSignal()
{
    QFETCH(int, signal);
    TTestXServer server;
    QVERIFY(server.Listen());
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = WithoutDisplays(&runtime);
    environment.insert(QStringLiteral("DISPLAY"), server.Display());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(server.WaitForSetupRequest());
    QVERIFY(!AnyThreadBlocks(program.processId(), signal));
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    const bool ended = program.waitForFinished(10000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, "still waiting for the X server");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Where one platform fails and the next one starts, what was said while starting reaches the standard error in the
// end: the toolkit's own warning and the line libwayland writes past it.
void TestNoDisplay::startThatSucceedsSaysAll()
{
    QProcessEnvironment environment = WithoutDisplays(nullptr);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland;offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    QByteArray errors;
    QDeadlineTimer deadline(30000);
    while (!errors.contains("wl_display") && !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        errors += program.readAllStandardError();
    }
    QVERIFY(program.processId() > 0);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    errors += program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(errors.contains("Failed to create wl_display"), errors.constData());
    QVERIFY2(errors.contains("XDG_RUNTIME_DIR"), errors.constData());
}

void TestNoDisplay::commandLineWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // what the standard output starts with
    QTest::addColumn<QString>("error");  // the standard error, whole (its last line where the toolkit started)

    const QString usage = QStringLiteral("Usage: henchou [OPTION]\n");
    const auto refused = [](const char* line) {
        return QStringLiteral("henchou: %1; see 'henchou --help'\n").arg(QString::fromUtf8(line));
    };
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << usage << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("henchou " HENCHOU_VERSION "\n") << QString();
    QTest::newRow("--bogus") << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                             << refused("unknown option '--bogus'");
    QTest::newRow("the toolkit's -display") << QStringList{QStringLiteral("-display"), QStringLiteral(":0")} << 2
                                            << QString() << refused("unknown option '-display'");
    QTest::newRow("a file name") << QStringList{QStringLiteral("chart.txt")} << 2 << QString()
                                 << refused("unexpected argument 'chart.txt'");
    // "--" ends options that are not there: the program goes on to start, and finds no display.
    QTest::newRow("--") << QStringList{QStringLiteral("--")} << 1 << QString()
                        << QStringLiteral("henchou: no display could be opened: DISPLAY is not set\n");
}

// Answered before the toolkit starts: no display needed, nothing from the toolkit, however loud it is asked to be.
void TestNoDisplay::commandLineWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(HENCHOU_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString written = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(output.isEmpty() ? written.isEmpty() : written.startsWith(output), qPrintable(written));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    // Where the toolkit started, a library under it may have said why before the program's own line.
    if (status == 1)
        QVERIFY2(said.endsWith(error) &&
                     (said.size() == error.size() || said.at(said.size() - error.size() - 1) == u'\n'),
                 qPrintable(said));
    else
        QCOMPARE(said, error);
}

// Started by another name (a link, a renamed copy, a launcher's wrapper), the program's messages all give that
// name, the command line's and the start's alike, so that the command they point to is one the user can type;
// its version and its manual keep the program's own name.
void TestNoDisplay::oneNameForEveryMessage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // what the standard output starts with
    QTest::addColumn<QString>("error");  // the standard error's last line

    QTest::newRow("--bogus") << QStringList{QStringLiteral("--bogus")} << 2 << QString()
                             << QStringLiteral("chart: unknown option '--bogus'; see 'chart --help'");
    QTest::newRow("a file name") << QStringList{QStringLiteral("chart.txt")} << 2 << QString()
                                 << QStringLiteral("chart: unexpected argument 'chart.txt'; see 'chart --help'");
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Usage: chart [OPTION]\n")
                            << QString();
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("henchou " HENCHOU_VERSION "\n") << QString();
    QTest::newRow("no display") << QStringList() << 1 << QString()
                                << QStringLiteral("chart: no display could be opened: DISPLAY is not set");
}

void TestNoDisplay::oneNameForEveryMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString link = folder.filePath(QStringLiteral("chart"));
    QVERIFY(QFile::link(QStringLiteral(HENCHOU_PROGRAM), link));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcess program;
    program.setProcessEnvironment(WithoutDisplays(&runtime));
    program.start(link, arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString written = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(output.isEmpty() ? written.isEmpty() : written.startsWith(output), qPrintable(written));
    if (arguments == QStringList{QStringLiteral("--help")})
        QVERIFY2(written.contains(QStringLiteral("man henchou")), qPrintable(written));
    const QStringList said = Lines(program.readAllStandardError());
    if (error.isEmpty())
        QCOMPARE(said, QStringList());
    else
        QVERIFY2(!said.isEmpty() && said.last() == error, qPrintable(said.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
